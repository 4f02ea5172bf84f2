/*
 * Draws a button from a strip of frames and turns a left press and release into a notification to
 * the parent. Loading an image fixes the reference rectangle and the frame count; the layout step
 * derives from them the scale, the font and the caption box, which the hit test and the drawing
 * then use. Mouse handlers change the toggle, press and hover state and mark the face for
 * redrawing. The image has to be loaded once the button has its size, since the frame count comes
 * from the width.
 */
#include "controls/skin_button.h"

#include <QMouseEvent>

#include <algorithm>

#include "controls/text_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

SkinButton::SkinButton(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    setMouseTracking(true);
}

void SkinButton::LoadSkin(const BackBuffer* background, int pngId) {
    LoadSkinImage(background, LoadSkinPng(pngId));
}

void SkinButton::LoadSkinImage(const BackBuffer* background, const QImage& image) {
    refRect_ = rect();
    skin_ = image;
    // A strip 240 pixels wide on a button 80 wide gives 3 frames. A zero width would divide by
    // zero, and a strip narrower than the button gives 0 frames, which ComposeFace treats as
    // nothing to draw.
    if (width() > 0 && !skin_.isNull()) frames_ = skin_.width() / width();
    SetBackground(background);
    InvalidateAll();
}

void SkinButton::SetTextStyle(double size, const QString& fontName, QRgb normalColour,
                              QRgb onColour, int flags) {
    fontSize_ = size;
    fontName_ = fontName;
    normalColour_ = normalColour;
    onColour_ = onColour;
    textFlags_ = flags;
    InvalidateAll();
}

void SkinButton::SetToggle(int toggle) {
    toggle_ = toggle;
    frame_ = toggle == 2 ? 1 : 0;
    // Drops a press in progress, so the release that follows neither toggles nor notifies.
    pressed_ = false;
    Invalidate();
}

void SkinButton::SetText(const QString& text) {
    text_ = text;
    Invalidate();
}

// QRect's right and bottom are inclusive, so the edge one past them is scaled and 1 taken off
// again: a width of 80 at scale 1.5 ends at 80 * 1.5 - 1 = 119, which is 120 pixels.
QRect SkinButton::HitArea() const {
    return QRect(QPoint(static_cast<int>(refRect_.left() * scaleX_),
                        static_cast<int>(refRect_.top() * scaleY_)),
                 QPoint(static_cast<int>((refRect_.right() + 1) * scaleX_) - 1,
                        static_cast<int>((refRect_.bottom() + 1) * scaleY_) - 1));
}

void SkinButton::OnBackgroundCaptured() {
    const int frames = std::max(frames_, 1);
    if (!skin_.isNull() && skin_.width() > 0 && skin_.height() > 0) {
        // The scale compares the present width with that of one frame: 3 frames in a 240-pixel
        // strip on a button grown to 120 give 3 * 120 / 240 = 1.5.
        scaleX_ = static_cast<double>(frames) * width() / skin_.width();
        scaleY_ = static_cast<double>(height()) / skin_.height();
    } else {
        refRect_ = rect();
        scaleX_ = scaleY_ = 1.0;
    }
    font_ = MakeFont(fontName_, fontSize_, fontStyle_);

    QRectF box(refRect_.left() * scaleX_, refRect_.top() * scaleY_, refRect_.width() * scaleX_ - 1,
               refRect_.height() * scaleY_ - 1);
    const QSizeF text = MeasureText(text_, font_, box, textFlags_);
    if (textFlags_ & kTextSingleLine) {
        if (textFlags_ & kTextMiddle) {
            // setTop leaves the bottom edge in place, so the height is set again afterwards. A box
            // of height 29 at top 0 with text 15 high becomes top 7, height 15.
            box.setTop(box.top() + (box.height() - text.height()) / 2);
            box.setHeight(text.height());
        } else if (textFlags_ & kTextBottom) {
            box.setTop(box.bottom() - text.height());
            box.setHeight(text.height());
        }
    }
    if (textFlags_ & kTextCentre) {
        box.setLeft(box.left() + (box.width() - text.width()) / 2);
        box.setWidth(text.width());
    }
    textBox_ = box;
}

void SkinButton::ComposeFace(QPainter& painter) {
    if (!shown_) return;
    if (!skin_.isNull() && frames_ > 0) {
        // A toggled-on button whose strip has a single frame would otherwise read outside the
        // image.
        if (frame_ >= frames_ || frame_ < 0) frame_ = 0;
        const int frameW = skin_.width() / frames_;
        const QRect target = rect();
        painter.drawImage(target, skin_, QRect(frame_ * frameW, 0, frameW, skin_.height()));
        if (hover_ && active_ && frames_ > hoverFrame_) {
            painter.drawImage(target, skin_,
                              QRect(hoverFrame_ * frameW, 0, frameW, skin_.height()));
        }
    }
    textColour_ = toggle_ == 2 ? onColour_ : normalColour_;
    if (!text_.isEmpty()) {
        painter.setFont(font_);
        painter.setPen(QColor::fromRgba(textColour_));
        painter.drawText(textBox_, QtTextFlags(textFlags_), text_);
    }
}

void SkinButton::SetHover(bool hover) {
    // Both flags are compared because they can differ: losing the focus clears hover_ but leaves
    // tracking_ set, and the cursor must still be reset when the pointer leaves.
    if (hover == hover_ && hover == tracking_) return;
    hover_ = tracking_ = hover;
    if (hover) {
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
    Invalidate();
}

void SkinButton::TrackHover(const QPoint& pos) {
    // Hover is tracked one pixel inside the client area, so that leaving is always noticed.
    const bool inside = HitArea().contains(pos) && rect().adjusted(1, 1, -1, -1).contains(pos);
    if (inside != tracking_) SetHover(inside);
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
    if (!shown_ || !active_ || pressed_) return;
    TrackHover(e->position().toPoint());
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !shown_ || !active_ || !clickable_) return;
    MarkFaceStale();
    if (HitArea().contains(e->position().toPoint())) {
        setCursor(Qt::PointingHandCursor);
        pressed_ = true;
    }
    update();
}

// Qt delivers the second press of a quick pair as a double click; without this the second click
// would be lost.
void SkinButton::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void SkinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !shown_ || !active_ || !clickable_ || !pressed_) {
        return;
    }
    // The toggle moves on before the parent is notified, so a handler that asks for ToggleState
    // gets the new state.
    if (toggle_ == 1) {
        toggle_ = 2;
        frame_ = 1;
    } else if (toggle_ == 2) {
        toggle_ = 1;
        frame_ = 0;
    }
    NotifyParent(this, static_cast<std::uintptr_t>(tag_), tag_);
    pressed_ = false;
    // TrackHover acts on a difference from tracking_, so clearing it first makes a pointer still
    // inside set the hover anew.
    hover_ = tracking_ = false;
    TrackHover(e->position().toPoint());
    textColour_ = toggle_ == 2 ? onColour_ : normalColour_;
    Invalidate();
}

void SkinButton::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // While the button is held down the hover stays as it is; the release settles it.
    if (tracking_ && !pressed_) SetHover(false);
}

void SkinButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    hover_ = false;
    Invalidate();
}

}  // namespace qv
