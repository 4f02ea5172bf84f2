/*
 * Fill hands its path to Draw as a callback; Draw paints it into a scratch image kept between
 * calls, blends the touched rectangles onto the frame and wipes just those.
 */
#include "controls/graph/translucent_layer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace qv::graph {

void TranslucentLayer::Fill(QPainter& frame, const QPainterPath& path, const QColor& colour,
                            const QRegion& area) {
    Draw(frame, area, [&](QPainter& p) { p.fillPath(path, colour); });
}

void TranslucentLayer::Draw(QPainter& frame, QRegion area,
                            const std::function<void(QPainter&)>& draw) {
    const QPaintDevice* device = frame.device();
    if (device == nullptr) return;
    const QSize size(device->width(), device->height());
    if (frame.hasClipping()) area &= frame.clipBoundingRect().toAlignedRect();
    // Keeps the raw row writes below inside the scratch image.
    area &= QRect(QPoint(), size);
    if (area.isEmpty()) return;
    if (scratch_.size() != size) {
        // A new QImage starts with undefined pixels, so it is cleared once here.
        scratch_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        scratch_.fill(Qt::transparent);
    }
    {
        QPainter p(&scratch_);
        p.setRenderHints(frame.renderHints());
        // Copied, not blended: the colour lands premultiplied by the shape's coverage.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Must match the area wiped below: a pixel drawn outside it would linger into a later
        // shape.
        p.setClipRegion(area);
        draw(p);
    }
    for (const QRect& r : area) {
        frame.drawImage(r.topLeft(), scratch_, r);
        // Transparent again for the next shape.
        const auto bytes = static_cast<std::size_t>(r.width()) * 4;
        // Four bytes a pixel: left 10, width 5 clears bytes 40 to 59.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memset(scratch_.scanLine(y) + static_cast<std::size_t>(r.left()) * 4, 0, bytes);
        }
    }
}

}  // namespace qv::graph
