#pragma once

#include <QImage>

// The response graph's sprites, drawn at run time: markers, Q-handle arrows and the picture shown
// while the equaliser is bypassed.

namespace qv::graph {

inline constexpr int kSpriteCell = 24;

// One 24 × 24 marker for each of `points` points, point r at (0, 24 r): a ring with a dot, two
// short bars above and below, and the point's label ("H", "L", band numbers 1..15). The crossovers
// are red, the bands light grey.
QImage MakeMarkerSheet(int points);

// 96 × 96; the cells used are column 0 (left arrow) and column 1 (right arrow), row 0 idle and
// row 1 pressed.
QImage MakeHandleSheet();

// 512 × 64: "EQ PASS" in large translucent white letters from the origin.
QImage MakeBypassImage();

// The part of the bypass picture the graph shows.
inline constexpr int kBypassShownWidth = 448;
inline constexpr int kBypassShownHeight = 64;

}  // namespace qv::graph
