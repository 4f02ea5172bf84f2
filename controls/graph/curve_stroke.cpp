/*
 * Draws an antialiased polyline into an image in two passes. The first records in cover_ how
 * strongly the pen covers each pixel, keeping the largest figure where segments overlap; the
 * second blends the colour once per covered pixel and sets its cover back to zero. Both passes
 * walk the same rectangles, and the buffer is reused between calls, so the second pass must visit
 * every pixel the first one marked.
 */
#include "controls/graph/curve_stroke.h"

#include <algorithm>
#include <cmath>

namespace qv::graph {

namespace {

// The squared distance of (px, py) from the segment a-b.
double DistanceToSegment2(double px, double py, const QPointF& a, const QPointF& b) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    // Clamping t to the segment measures points past an end from that end, which rounds the line's
    // tips. Two equal points leave t at 0 and give a dot instead of a division by zero.
    if (length2 > 0.0) t = std::clamp(((px - a.x()) * dx + (py - a.y()) * dy) / length2, 0.0, 1.0);
    const double ex = px - (a.x() + t * dx);
    const double ey = py - (a.y() + t * dy);
    return ex * ex + ey * ey;
}

// The pixels a segment's pen may reach, limited to `area`.
QRect Reach(const QPointF& a, const QPointF& b, double reach, const QRect& area) {
    const int left = static_cast<int>(std::floor(std::min(a.x(), b.x()) - reach));
    const int right = static_cast<int>(std::ceil(std::max(a.x(), b.x()) + reach));
    const int top = static_cast<int>(std::floor(std::min(a.y(), b.y()) - reach));
    const int bottom = static_cast<int>(std::ceil(std::max(a.y(), b.y()) + reach));
    // Both corners are inclusive, hence the <= in the callers' loops; a segment wholly outside the
    // area gives an empty rectangle and no iterations.
    return QRect(QPoint(left, top), QPoint(right, bottom)) & area;
}

// Source over onto a premultiplied pixel: the colour (r, g, b) at `alpha`, the pixel at what is
// left.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                           std::uint32_t alpha) {
    const std::uint32_t rest = 255 - alpha;
    const auto mix = [&](std::uint32_t src, std::uint32_t d) {
        // Adding 127 before dividing by 255 rounds to the nearest whole number. The weights sum to
        // 255, so a result stays within 0 to 255 and cannot spill into the neighbouring channel.
        return (src * alpha + d * rest + 127) / 255;
    };
    const std::uint32_t da = dst >> 24;
    const std::uint32_t dr = (dst >> 16) & 0xFF;
    const std::uint32_t dg = (dst >> 8) & 0xFF;
    const std::uint32_t db = dst & 0xFF;
    const std::uint32_t a = alpha + (da * rest + 127) / 255;
    return a << 24 | mix(r, dr) << 16 | mix(g, dg) << 8 | mix(b, db);
}

}  // namespace

void CurveStroke::Stroke(QImage& image, std::span<const QPointF> points, double width, QRgb colour,
                         const QRect& clip) {
    if (points.size() < 2 || width <= 0.0 || qAlpha(colour) == 0) return;
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const QRect area = clip & image.rect();
    if (area.isEmpty()) return;
    const double reach = ReachOf(width);
    const double reach2 = reach * reach;
    const int stride = image.width();
    // One byte per pixel of the image, zero wherever no stroke is under way.
    const std::size_t pixels = static_cast<std::size_t>(stride) * image.height();
    // A buffer of the right size is not cleared, because the last stroke left it all zero. That
    // also holds for an image of another shape with the same pixel count.
    if (cover_.size() != pixels) cover_.assign(pixels, 0);
    const auto coverAt = [&](int x, int y) -> std::uint8_t& {
        return cover_[static_cast<std::size_t>(y) * stride + x];
    };

    // Each pixel keeps the largest cover any piece of the line gives it.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[i + 1];
        const QRect r = Reach(a, b, reach, area);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const double d2 = DistanceToSegment2(x + 0.5, y + 0.5, a, b);
                if (d2 >= reach2) continue;
                // With a width of 2 the reach is 1.5: a pixel centre 1.25 away gets 0.25, stored
                // as 64, and one within 0.5 of the line gets the full 255.
                const double c = std::min(reach - std::sqrt(d2), 1.0);
                const auto cover = static_cast<std::uint8_t>(c * 255.0 + 0.5);
                std::uint8_t& kept = coverAt(x, y);
                if (cover > kept) kept = cover;
            }
        }
    }

    // One blend per covered pixel; its cover goes back to zero.
    const std::uint32_t alpha = qAlpha(colour);
    const std::uint32_t red = qRed(colour);
    const std::uint32_t green = qGreen(colour);
    const std::uint32_t blue = qBlue(colour);
    const bool opaqueImage = image.format() == QImage::Format_RGB32;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QRect r = Reach(points[i], points[i + 1], reach, area);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                std::uint8_t& c = coverAt(x, y);
                if (c == 0) continue;
                // Scales the colour's alpha by the cover: alpha 128 at cover 64 gives (8192 + 127)
                // / 255 = 32.
                const std::uint32_t a = (alpha * c + 127) / 255;
                // Cleared at once, so a later segment whose rectangle overlaps this one skips the
                // pixel instead of darkening the joint with a second blend.
                c = 0;
                const std::uint32_t blended = Blend(line[x], red, green, blue, a);
                // RGB32 expects its top byte to be 0xFF, whatever the blend made of it.
                line[x] = opaqueImage ? (blended | 0xFF000000u) : blended;
            }
        }
    }
}

}  // namespace qv::graph
