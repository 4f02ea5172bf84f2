/*
 * Maps design coordinates to window pixels: ScaleFor derives the factors from the client size, and
 * the scaled rectangle functions apply them, truncating fractions.
 */
#include "platform/ui/placement.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace qv {

DesignScale ScaleFor(QSize client) {
    DesignScale scale;
    scale.x = static_cast<double>(client.width()) / kDesignWidth;
    scale.y = static_cast<double>(client.height()) / kDesignHeight;
    scale.s = std::min(scale.x, scale.y);
    return scale;
}

QRect ScaledRect(const DesignRect& design, const DesignScale& scale) {
    const int x = static_cast<int>(design.left * scale.x);
    const int y = static_cast<int>(design.top * scale.y);
    // Measured from the truncated x: at scale 1.5, left 3 and right 6 give 4 and 8, not 9.
    const int right = static_cast<int>(x + (design.right - design.left) * scale.x);
    const int bottom = static_cast<int>(y + (design.bottom - design.top) * scale.y);
    // QRect's corners are inclusive, hence the -1.
    return QRect(QPoint(x, y), QPoint(right - 1, bottom - 1));
}

QRect ScaledOriginRect(int left, int top, int width, int height, const DesignScale& scale) {
    // Position follows each axis, but size uses s, which keeps proportions.
    return QRect(static_cast<int>(left * scale.x), static_cast<int>(top * scale.y),
                 static_cast<int>(width * scale.s), static_cast<int>(height * scale.s));
}

QRect OffScreen(const QRect& rect, int offScreenX) {
    return QRect(offScreenX, rect.top(), rect.width(), rect.height());
}

// The mask fits the window's current size only, so call this again after a resize.
void SetRoundedRegion(QWidget* window, int ellipseWidth, int ellipseHeight) {
    QPainterPath path;
    path.addRoundedRect(QRectF(window->rect()), ellipseWidth / 2.0, ellipseHeight / 2.0);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

}  // namespace qv
