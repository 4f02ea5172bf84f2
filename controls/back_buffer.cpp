/*
 * Keeps one image together with the extent it was last sized for, and copies pictures into it.
 * Both drawing methods compare the target with the extent first, call Grow when it reaches too
 * far, and paint only if the surface is ready. Growing replaces the image, so earlier drawing is
 * lost.
 */
#include "controls/back_buffer.h"

#include <QPainter>

#include <algorithm>
#include <utility>

#include "platform/ui/skin.h"

namespace qv {

namespace {
const QColor kNeutral(240, 240, 240);
}

BackBuffer::BackBuffer(const QRect& extent) {
    // QRect::right() is left + width - 1, so the exclusive edges are computed from the size.
    Grow(extent.left(), extent.top(), extent.left() + extent.width(),
         extent.top() + extent.height());
}

bool BackBuffer::LoadSkin() {
    SetImage(LoadSkinPng(kSkinMainBackground));
    return ready_;
}

void BackBuffer::SetImage(QImage image) {
    image_ = std::move(image);
    extent_ = {0, 0, image_.width(), image_.height()};
    ready_ = !image_.isNull();
}

void BackBuffer::Grow(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    extent_ = {left, top, right, bottom};
    // Sized from (0, 0), not from left and top: Grow(10, 20, 110, 70) makes 110 x 70 pixels.
    image_ = QImage(std::max(right, 1), std::max(bottom, 1), QImage::Format_ARGB32_Premultiplied);
    image_.fill(kNeutral);
    ready_ = true;
}

void BackBuffer::Draw(const QImage& source, int x, int y, int right, int bottom) {
    if (extent_.right < right || extent_.bottom < bottom || !ready_) {
        Grow(x, y, right, bottom);
    }
    extent_.right = std::max(extent_.right, right);
    extent_.bottom = std::max(extent_.bottom, bottom);
    if (!ready_ || source.isNull()) return;
    QPainter painter(&image_);
    // Source mode replaces the pixels, alpha included, instead of blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), source, QRect(0, 0, right - x, bottom - y));
}

void BackBuffer::StretchDraw(const QImage& source, int dstLeft, int dstTop, int dstRight,
                              int dstBottom, int srcLeft, int srcTop, int srcRight, int srcBottom) {
    if (extent_.bottom < dstBottom || extent_.right < dstRight || !ready_) {
        Grow(dstLeft, dstTop, dstRight, dstBottom);
    }
    if (!ready_ || source.isNull()) return;
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A QRect built from two points includes both, hence the - 1 on exclusive edges.
    painter.drawImage(QRect(QPoint(dstLeft, dstTop), QPoint(dstRight - 1, dstBottom - 1)), source,
                      QRect(QPoint(srcLeft, srcTop), QPoint(srcRight - 1, srcBottom - 1)));
}

}  // namespace qv
