#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace qv {

// Every window is laid out in this design space and scaled to its actual client size.
inline constexpr int kDesignWidth = 1209;
inline constexpr int kDesignHeight = 704;

// Where controls a page or window does not use are parked: left of the screen, width kept.
inline constexpr int kOffScreenX = -1000;
inline constexpr int kFaderOffScreenX = -2000;

struct DesignScale {
    double x = 1.0;  // client width / 1209
    double y = 1.0;  // client height / 704
    double s = 1.0;  // the smaller of the two: sizes that must keep their proportions
};

DesignScale ScaleFor(QSize client);

// A design rectangle given as left, top, right, bottom (right and bottom exclusive).
struct DesignRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Left and top scale with x and y, width and height too; each edge is truncated toward zero.
QRect ScaledRect(const DesignRect& design, const DesignScale& scale);

// The origin scales with x and y, the size with the common scale s (faders keep their shape).
QRect ScaledOriginRect(int left, int top, int width, int height, const DesignScale& scale);

// The same rectangle moved to x = offScreenX, width and height kept.
QRect OffScreen(const QRect& rect, int offScreenX = kOffScreenX);

// Gives the window a rounded-rectangle shape over its client size; the corners are ellipses of
// the given size, as the progress panel uses (10 x 10).
void SetRoundedRegion(QWidget* window, int ellipseWidth, int ellipseHeight);

}  // namespace qv
