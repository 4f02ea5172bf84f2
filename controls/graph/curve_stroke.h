#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <span>
#include <vector>

namespace qv::graph {

// Strokes the graph's curves: an open line through points, with a pen `width` pixels wide, in a
// translucent colour, straight onto a frame image. The one-pixel edge ramp reaches half a pixel
// beyond the pen.
//
// A curve runs through hundreds of points and is stroked on every frame of a drag; a general
// stroker (joins, caps, a path fill) spends milliseconds on that. Here each pixel near the line
// is covered by how far its centre lies inside the pen's reach (a one-pixel ramp at the edge,
// which antialiases the line), where pieces of the line meet a pixel takes its largest cover,
// and every pixel is blended once.
class CurveStroke {
  public:
    // `colour` is ARGB, not premultiplied; `image` is RGB32 or ARGB32 premultiplied. Only pixels
    // inside `clip` change.
    void Stroke(QImage& image, std::span<const QPointF> points, double width, QRgb colour,
                const QRect& clip);

    // How far from the line's centre a pen of `width` changes pixels.
    static double ReachOf(double width) { return width / 2.0 + 0.5; }

  private:
    std::vector<std::uint8_t> cover_;  // per pixel of the image; 0 between strokes
};

}  // namespace qv::graph
