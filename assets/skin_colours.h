#pragma once

// The colours the controls paint with over the skin images, as ARGB numbers (0xAARRGGBB, the
// layout of Qt's QRgb). Plain numbers: no Qt here.

#include <cstdint>

namespace qv::skin {

using Argb = std::uint32_t;

// Response graph: the point markers, the Q handles of the selected band, the shaded area of the
// selected point, the value label, and the "EQ PASS" lettering of a bypassed equaliser.
inline constexpr Argb kMarkerCrossover = 0xFFFF0000;  // the high-pass and low-pass points
inline constexpr Argb kMarkerBand = 0xFFC8C8C8;
inline constexpr Argb kMarkerShadow = 0x0A000000;
inline constexpr Argb kMarkerLabel = 0xFFFFFFFF;
inline constexpr Argb kQHandle = 0xC8FFFF00;
inline constexpr Argb kQHandleDragged = 0xFAB00E1A;
inline constexpr Argb kShadeOutline = 0x19FFFFFF;
inline constexpr Argb kShadeFill = 0x32FFFFFF;
inline constexpr Argb kValueLabel = 0xFFFFFFFF;
inline constexpr Argb kBypassText = 0x80FFFFFF;

// Band strip: the band's number, red while the band is selected.
inline constexpr Argb kBandNumber = 0xFFFFFFFF;
inline constexpr Argb kBandNumberSelected = 0xFFFF0000;

// Progress panel: its figures, and the panel when the program holds no skin image for it.
inline constexpr Argb kProgressText = 0xFFFF0000;
inline constexpr Argb kProgressWithoutSkin = 0xFF000000;

}  // namespace qv::skin
