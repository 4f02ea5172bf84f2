#include "controls/graph/translucent_layer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstring>

namespace qv::graph {

void TranslucentLayer::Stroke(QPainter& frame, const QPainterPath& path, const QPen& pen,
                              const QRect& clip) {
    // The pen reaches half its width beyond the path, a square cap or a join a little more.
    const int reach = static_cast<int>(std::ceil(pen.widthF())) + 2;
    const QRegion area(
        path.controlPointRect().toAlignedRect().adjusted(-reach, -reach, reach, reach) & clip);
    Draw(frame, area, [&](QPainter& p) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
}

void TranslucentLayer::Fill(QPainter& frame, const QPainterPath& path, const QColor& colour,
                            const QRect& clip) {
    // An antialiased edge touches the pixels it passes through.
    Fill(frame, path, colour,
         QRegion(path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1) & clip));
}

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
    area &= QRect(QPoint(), size);
    if (area.isEmpty()) return;
    if (scratch_.size() != size) {
        scratch_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        scratch_.fill(Qt::transparent);
    }
    {
        QPainter p(&scratch_);
        p.setRenderHints(frame.renderHints());
        // Copied, not blended: the colour lands premultiplied by the shape's coverage.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRegion(area);
        draw(p);
    }
    for (const QRect& r : area) {
        frame.drawImage(r.topLeft(), scratch_, r);
        // Transparent again for the next shape.
        const auto bytes = static_cast<std::size_t>(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memset(scratch_.scanLine(y) + static_cast<std::size_t>(r.left()) * 4, 0, bytes);
        }
    }
}

}  // namespace qv::graph
