/*
 * Layers a fill, one image frame and the text over the captured background, in that order. The
 * setters only store values and mark the cached face stale; composition reads them later, and a
 * text change forces it at once while the label is visible. Setting style, fill and frame before
 * the text therefore shows them all in one paint.
 */
#include "controls/skin_label.h"

#include "controls/text_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"

namespace qv {

SkinLabel::SkinLabel(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
}

void SkinLabel::SetText(const QString& text) {
    text_ = text;
    RepaintNow();
}

void SkinLabel::SetTextStyle(int size, const QString& fontName, QRgb colour, int flags) {
    fontSize_ = size;
    fontName_ = fontName;
    textColour_ = colour;
    textFlags_ = flags;
    Invalidate();
}

void SkinLabel::SetFill(QRgb colour) {
    fill_ = colour;
    Invalidate();
}

void SkinLabel::SetImage(const QImage* image, double frameW, double frameH) {
    image_ = image;
    frameW_ = frameW;
    frameH_ = frameH;
    Invalidate();
}

void SkinLabel::SetFrame(int frame) {
    frame_ = frame;
    Invalidate();
}

void SkinLabel::SetDecorated(bool decorated) {
    decorated_ = decorated;
    Invalidate();
}

void SkinLabel::ComposeFace(QPainter& painter) {
    if (!decorated_) return;
    const QRect client = rect();
    if (qAlpha(fill_) != 0) painter.fillRect(client, QColor::fromRgba(fill_));
    if (image_ != nullptr && !image_->isNull() && frameW_ > 0 && frameH_ > 0) {
        // Frames lie side by side: frame 2 of 30-pixel frames starts at x = 60.
        painter.drawImage(QRectF(client), *image_, QRectF(frame_ * frameW_, 0, frameW_, frameH_));
    }
    if (text_.isEmpty()) return;
    const QFont font = MakeFont(fontName_, fontSize_, fontStyle_);
    QRectF box(0, 0, width() - 1, height() - 1);
    const QSizeF text = MeasureText(text_, font, box, textFlags_);
    // Overflowing text grows the box around its centre, so it stays centred on the label.
    if (text.width() > box.width()) {
        // With a label 101 wide the box is 100; text 120 wide moves each edge out by 10, to -10
        // and 110, keeping the centre at 50.
        box.adjust(-(text.width() - box.width()) / 2, 0, (text.width() - box.width()) / 2, 0);
    }
    if (text.height() > box.height()) {
        box.adjust(0, -(text.height() - box.height()) / 2, 0, (text.height() - box.height()) / 2);
    }
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(textColour_));
    painter.drawText(box, QtTextFlags(textFlags_), text_);
}

void SkinLabel::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    Invalidate();
}

}  // namespace qv
