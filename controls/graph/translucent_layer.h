#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <functional>

class QColor;
class QPainter;
class QPainterPath;
class QPen;

namespace qv::graph {

// Strokes and fills in translucent colours, drawn onto a frame on this thread alone.
//
// Qt blends a translucent solid colour over a frame in slices on its shared worker threads as
// soon as a shape covers enough spans; handing the slices over and waiting for them costs more
// than the blending (several milliseconds for the graph's curves on a busy machine). Drawn into
// a transparent scratch image with the colour copied rather than blended, the shape takes no
// such turn, and one block blend of that part of the scratch image onto the frame gives the
// pixels a direct drawing would give (to the last unit of rounding).
class TranslucentLayer {
  public:
    // Strokes or fills `path` onto the device of `frame` (an image of the frame's size, no
    // transform), limited to `area` and to the painter's own clip rectangle. For a fill, `area`
    // may be given as the region the shape lies in; by default it is the shape's bounding box.
    void Stroke(QPainter& frame, const QPainterPath& path, const QPen& pen, const QRect& clip);
    void Fill(QPainter& frame, const QPainterPath& path, const QColor& colour, const QRect& clip);
    void Fill(QPainter& frame, const QPainterPath& path, const QColor& colour, const QRegion& area);

    // The scratch image: transparent between two drawings.
    const QImage& Scratch() const { return scratch_; }

  private:
    void Draw(QPainter& frame, QRegion area, const std::function<void(QPainter&)>& draw);

    QImage scratch_;
};

}  // namespace qv::graph
