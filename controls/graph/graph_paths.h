#pragma once

#include <QPainterPath>
#include <QPointF>

#include <span>
#include <vector>

#include "controls/graph/graph_geometry.h"

// The outlines the response graph draws: a curve reduced to the points where it changes, the
// shaded area under the selected point's curve, and cardinal curves as Bézier paths.

namespace qv::graph {

// The points of a curve (pixels relative to the 0 dB line, one per plot column): the first
// column, every later column whose y differs from the last point taken, and the last column,
// so that flat stretches become straight lines to the next change. Empty for an empty curve.
std::vector<QPointF> CurvePoints(std::span<const int> curve, int left, int zeroLine);

// The area shaded for the selected point: `outline` is drawn as an open curve, `fill` filled as
// a closed one. Both are empty when the area is not drawn (a crossover curve of fewer than three
// points).
struct ShadedArea {
    std::vector<QPointF> outline;
    std::vector<QPointF> fill;
};
// `point` 0 is the high-pass filter (the area reaches down from the curve on the left side),
// 1 the low-pass filter (on the right side), anything else a band (between curve and 0 dB line).
ShadedArea ShadedAreaOf(int point, std::span<const QPointF> curvePoints, const GraphRect& plot,
                        int zeroLine);

// A cardinal curve through `points` with the given tension as cubic Bézier segments (tension 0
// gives straight lines); a closed curve also runs from the last point back to the first.
QPainterPath CardinalPath(std::span<const QPointF> points, double tension, bool closed);

}  // namespace qv::graph
