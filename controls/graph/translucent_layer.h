#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <functional>

class QColor;
class QPainter;
class QPainterPath;

namespace qv::graph {

// Fills in translucent colours, drawn onto a frame on this thread alone.
//
// Qt blends a translucent solid colour over a frame in slices on its shared worker threads as
// soon as a shape covers enough spans; handing the slices over and waiting for them costs more
// than the blending (milliseconds for the graph's shaded area on a busy machine). Drawn into
// a transparent scratch image with the colour copied rather than blended, the shape takes no
// such turn, and one block blend of that part of the scratch image onto the frame gives the
// pixels a direct drawing would give (to the last unit of rounding).
class TranslucentLayer {
  public:
    // Fills `path` onto the device of `frame` (an image of the frame's size, no transform),
    // limited to `area` (where the shape lies, antialiased edges included) and to the painter's
    // own clip rectangle.
    void Fill(QPainter& frame, const QPainterPath& path, const QColor& colour, const QRegion& area);

    // The scratch image: transparent between two drawings.
    const QImage& Scratch() const { return scratch_; }

  private:
    void Draw(QPainter& frame, QRegion area, const std::function<void(QPainter&)>& draw);

    QImage scratch_;
};

}  // namespace qv::graph
