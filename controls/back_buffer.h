#pragma once

#include <QImage>
#include <QRect>

namespace qv {

// An off-screen drawing surface in a window's client coordinates. Paint handlers build a whole
// frame in one (skin, then every child's face) and copy it to the screen in one go; the main
// window keeps one holding its skin as the background source of its controls.
//
// The surface always spans (0, 0) to the right and bottom of its extent, so that whatever is
// drawn at its client position lands inside it.
class BackBuffer {
  public:
    struct Edges {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    BackBuffer() = default;
    explicit BackBuffer(const QRect& extent);

    // Loads the main window's skin (image 134); false when the program holds none.
    bool LoadSkin();

    // Makes a new surface for (left, top, right, bottom) filled with RGB(240, 240, 240); an
    // empty or inverted rectangle leaves everything as it was.
    void Grow(int left, int top, int right, int bottom);

    // Copies `source` from its (0, 0) to (x, y), size (right - x) x (bottom - y), growing the
    // surface first when the area reaches beyond it.
    void Draw(const QImage& source, int x, int y, int right, int bottom);

    // Stretches the source rectangle onto the destination rectangle, growing first as Draw does.
    void StretchDraw(const QImage& source, int dstLeft, int dstTop, int dstRight, int dstBottom,
                     int srcLeft, int srcTop, int srcRight, int srcBottom);

    // Takes a finished picture as the whole surface (ready when it is not null).
    void SetImage(QImage image);

    // The surface: callers draw into it and copy it out themselves.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // True once the surface holds a skin or was grown.
    bool IsReady() const { return ready_; }
    // The area the surface was last grown for (its left and top may lie inside the image).
    const Edges& Extent() const { return extent_; }

  private:
    QImage image_;
    Edges extent_;
    bool ready_ = false;
};

}  // namespace qv
