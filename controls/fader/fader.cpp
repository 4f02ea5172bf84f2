/*
 * Turns mouse, wheel and arrow-key input into a track value and paints that value as a thumb on a
 * scaled skin track, with a caption. The input handlers change value_ or toggleOn_, report through
 * Notify and ask for a redraw; ComposeFace then clamps the value to the range and draws it.
 * Hit-testing and painting both read geometry_ and call SyncGeometry first, so both follow the
 * current size and mode. The setters store state without notifying the parent, and no face is
 * drawn until Init has set ready_.
 */
#include "controls/fader/fader.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "controls/number_format.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

// The value line and the controls on it, in reference pixels.
constexpr double kValueLeftX = skin::kFaderValueLeft;
constexpr double kValueRightX = skin::kFaderValueRight;
constexpr double kValueRightToggleX = skin::kFaderValueRightToggle;
constexpr int kThumbW = skin::kFaderThumb.width(), kThumbH = skin::kFaderThumbHeight;
constexpr skin::Region kToggle = skin::kFaderToggleButton;

// A sprite of the skin sheet: its columns over the sheet's full height.
QRectF SheetColumns(const skin::Region& sprite, int height) {
    return QRectF(sprite.left, 0, sprite.width(), height);
}

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

Fader::Fader(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    // ClickFocus leaves the fader out of the Tab order; besides a click, SetValue gives it the
    // focus.
    setFocusPolicy(Qt::ClickFocus);
    UpdateGeometry();
}

void Fader::Init(const BackBuffer* background) {
    LoadSkin();
    SetBackground(background);
    ready_ = true;
    Invalidate();
}

void Fader::LoadSkin() {
    SetSkin(LoadSkinPng(kSkinFader));
}

void Fader::SetSkin(const QImage& sheet) {
    skin_ = sheet;
    Invalidate();
}

void Fader::SetTag(int tag) {
    tag_ = tag;
}

void Fader::SetRange(double min, double max) {
    // value_ is left alone here, so Value() may lie outside the new range until the next step,
    // drag or face drawing clamps it.
    min_ = min;
    max_ = max;
    Invalidate();
}

void Fader::SetFineLimit(double limit) {
    fineLimit_ = limit;
}

void Fader::SetToggleMode(bool on) {
    // geometry_ may still describe the other mode's track after this; SyncGeometry sees the
    // mismatch with geometryToggle_ at the next hit test or drawing.
    toggleMode_ = on;
    Invalidate();
}

void Fader::SetToggleOn(bool on) {
    toggleOn_ = on;
    Invalidate();
}

void Fader::SetHighlight(bool on) {
    highlight_ = on;
    Invalidate();
}

void Fader::SetShown(bool shown) {
    shown_ = shown;
    Invalidate();
}

void Fader::SetActive(bool active) {
    active_ = active;
    Invalidate();
}

void Fader::SetTextColour(QRgb colour) {
    textColour_ = colour;
    Invalidate();
}

void Fader::SetFormat(const QString& format) {
    format_ = format;
    Invalidate();
}

void Fader::SetValue(double x) {
    // With the offset at 500, 530 turns the toggle on and puts 30 on the track, while 120 turns it
    // off and stays 120. Outside toggle mode 530 is stored whole and left for ComposeFace to
    // clamp.
    if (toggleMode_ && x >= kToggleOffset) {
        toggleOn_ = true;
        value_ = x - kToggleOffset;
    } else {
        if (toggleMode_) toggleOn_ = false;
        value_ = x;
    }
    setFocus(Qt::OtherFocusReason);
    highlight_ = true;
    RepaintNow();
}

void Fader::SetTrackValue(double v) {
    value_ = v;
    Invalidate();
}

void Fader::SetText(const QString& text) {
    text_ = text;
    RepaintNow();
}

void Fader::SetTextQuiet(const QString& text) {
    text_ = text;
    Invalidate();
}

void Fader::SyncGeometry() {
    if (size() != geometrySize_ || toggleMode_ != geometryToggle_) UpdateGeometry();
}

void Fader::UpdateGeometry() {
    geometrySize_ = size();
    geometryToggle_ = toggleMode_;
    const int w = width();
    const int h = height();
    geometry_.minX = w * kValueLeftX / kRefWidth;
    geometry_.maxX = w * (toggleMode_ ? kValueRightToggleX : kValueRightX) / kRefWidth;
    geometry_.trackY = h * skin::kFaderTrackY / kRefHeight;
    // The thumb sizes are whole pixels, so the multiplication comes first: dividing by the
    // reference size first would lose the fraction of the scale.
    geometry_.thumbW = kThumbW * w / kRefWidth;
    geometry_.thumbH = kThumbH * h / kRefHeight;
    const int left = kToggle.left * w / kRefWidth;
    const int top = kToggle.top * h / kRefHeight;
    geometry_.toggle =
        QRect(left, top, kToggle.width() * w / kRefWidth, kToggle.height() * h / kRefHeight);
}

// With a fine limit of 10 and a range of 0 to 100, 12.6 becomes 13, while 3.27 gives (3.27 + 0.05)
// / 0.1 = 33.2, truncated to 33, and so 3.3.
double Fader::Snap(double x) const {
    if (x >= fineLimit_) {
        x = std::round(x);
    } else {
        x = std::trunc((x + kFineStep / 2) / kFineStep) * kFineStep;
    }
    // std::clamp needs a low bound that is not above the high one. Taking the larger of min_ and
    // max_ ensures that; a range of 10 to 5 pins the value to 10.
    return std::clamp(x, min_, std::max(min_, max_));
}

void Fader::StepUp() {
    // The value before the step picks its size: with a fine limit of 10, 9.9 goes up by 0.1 to 10,
    // and 10 goes on to 11.
    value_ = Snap(value_ + (value_ >= fineLimit_ ? 1.0 : kFineStep));
    MarkFaceStale();
}

void Fader::StepDown() {
    // At exactly the limit the way up is coarse and the way down fine.
    value_ = Snap(value_ - (value_ > fineLimit_ ? 1.0 : kFineStep));
    MarkFaceStale();
}

double Fader::ValueToX(double v) const {
    const double range = max_ - min_;
    // An empty range would divide by zero; the thumb rests at the start of the track instead.
    if (range == 0) return geometry_.minX;
    // With a range of 0 to 100 on a track from x 10 to 110, 25 lands at 10 + 25 * 100 / 100 = 35.
    // A value outside the range lands beyond the track's ends.
    return geometry_.minX + (v - min_) * (geometry_.maxX - geometry_.minX) / range;
}

double Fader::XToValue(double x) const {
    const double span = geometry_.maxX - geometry_.minX;
    if (span == 0) return min_;
    return min_ + (x - geometry_.minX) * (max_ - min_) / span;
}

QRect Fader::ThumbRect() {
    SyncGeometry();
    // ValueToX gives the thumb's centre, so the left edge lies half a thumb before it.
    const int left = static_cast<int>(std::floor(ValueToX(value_))) - geometry_.thumbW / 2;
    const int top = static_cast<int>(std::floor(geometry_.trackY - geometry_.thumbH / 2));
    return QRect(left, top, geometry_.thumbW, geometry_.thumbH);
}

// Steps within one whole number send the same figure: 3.1 and 3.2 both arrive as 3, and the tenths
// have to be read from Value().
void Fader::Notify() {
    SendToParent(this, static_cast<std::uintptr_t>(tag_),
                 static_cast<std::intptr_t>(std::trunc(value_)));
}

void Fader::resizeEvent(QResizeEvent* e) {
    SkinnedControl::resizeEvent(e);
    UpdateGeometry();
}

void Fader::showEvent(QShowEvent* e) {
    SkinnedControl::showEvent(e);
    Invalidate();
}

bool Fader::event(QEvent* e) {
    // The arrow keys are the fader's while it has the focus: no shortcut or focus navigation
    // of the window sees them first.
    if (e->type() == QEvent::ShortcutOverride && IsArrowKey(static_cast<QKeyEvent*>(e)->key())) {
        e->accept();
        return true;
    }
    // Taken before the base class sees the key press, which would otherwise go through Qt's focus
    // navigation and keyPressEvent. Keys that HandleKey refuses still go that way.
    if (e->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(e)->key())) {
        e->accept();
        return true;
    }
    return SkinnedControl::event(e);
}

bool Fader::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (key == Qt::Key_Left) {
                StepDown();
            } else {
                StepUp();
            }
            Notify();
            RepaintNow();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Up and Down are consumed without moving the value, so they do not travel on to the
            // parent widget.
            return true;
        default:
            return false;
    }
}

void Fader::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !TakesMouse()) return;
    setFocus(Qt::MouseFocusReason);
    SyncGeometry();
    const QPoint pos = e->position().toPoint();
    const QRect thumb = ThumbRect();
    // The order decides where areas overlap: the thumb comes first, then the toggle button, then
    // the track. A press on the thumb therefore starts a drag and leaves the toggle alone.
    if (thumb.contains(pos)) {
        // The press grabs the mouse until the release, so the drag follows it anywhere.
        dragging_ = true;
        Notify();
        setCursor(Qt::PointingHandCursor);
    } else if (toggleMode_ && geometry_.toggle.contains(pos)) {
        toggleOn_ = !toggleOn_;
        Notify();
    } else if (pos.y() >= thumb.top() && pos.y() <= thumb.top() + thumb.height()) {
        // Without a toggle button the whole track right of the thumb steps up.
        const int stepUpEnd = toggleMode_ ? geometry_.toggle.left() : width();
        // left() + width() is the first column right of the thumb; QRect::right() would name the
        // thumb's own last column.
        if (pos.x() >= thumb.left() + thumb.width() && pos.x() < stepUpEnd) {
            StepUp();
        } else if (pos.x() < thumb.left()) {
            StepDown();
        }
        Notify();
    }
    highlight_ = true;
    Invalidate();
}

void Fader::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt delivers the second press of a quick pair as a double click; handling it as a press lets
    // rapid clicks step or toggle each time.
    mousePressEvent(e);
}

void Fader::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_ || !TakesMouse()) return;
    SyncGeometry();
    // The cursor's x becomes the thumb's centre, wherever on the thumb the press was. Past the
    // ends of the track XToValue leaves the range, and Snap brings the value back to the nearest
    // end.
    value_ = Snap(XToValue(e->position().x()));
    RepaintNow();
    Notify();
}

void Fader::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !dragging_) return;
    if (TakesMouse()) {
        MarkFaceStale();
        // dragging_ is cleared only after this, so code that runs during the call still sees
        // IsDragging() as true.
        Notify();
        update();
    }
    // A drag ends with its release even when the fader was disabled meanwhile.
    unsetCursor();
    dragging_ = false;
}

void Fader::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return;  // a sideways scroll
    // One step per message, however far the wheel turned.
    if (delta > 0) {
        StepUp();
    } else {
        StepDown();
    }
    Notify();
    Invalidate();
    e->accept();
}

void Fader::focusOutEvent(QFocusEvent* e) {
    SkinnedControl::focusOutEvent(e);
    highlight_ = false;
    Invalidate();
}

void Fader::ComposeFace(QPainter& painter) {
    if (!ready_ || !shown_) return;
    SyncGeometry();
    // The clamped value is written back, so Value(), the thumb and a formatted caption agree from
    // here on. It has to precede the thumb position and DrawCaption.
    value_ = std::clamp(value_, min_, std::max(min_, max_));
    const double thumbX = std::floor(ValueToX(value_) + 0.5);
    const double w = width();
    const double h = height();
    if (!skin_.isNull()) {
        const int sheetH = skin_.height();
        if (toggleMode_) {
            const skin::Region& sprite = toggleOn_ ? skin::kFaderToggleOn : skin::kFaderToggleOff;
            painter.drawImage(QRectF(geometry_.toggle.left(), 0, geometry_.toggle.width(), h),
                              skin_, SheetColumns(sprite, sheetH));
        }
        // Both track pieces use this one edge, so they meet without a gap; the right piece is
        // stretched over whatever width remains.
        const double split = w * skin::kFaderTrackLeft.right / kRefWidth;
        painter.drawImage(QRectF(0, 0, split, h), skin_,
                          SheetColumns(skin::kFaderTrackLeft, sheetH));
        painter.drawImage(
            QRectF(split, 0, w - split, h), skin_,
            SheetColumns(toggleMode_ ? skin::kFaderTrackRightToggle : skin::kFaderTrackRight,
                         sheetH));
        if (active_) {
            const skin::Region& sprite =
                highlight_ ? skin::kFaderThumbHighlighted : skin::kFaderThumb;
            painter.drawImage(
                QRectF(thumbX - geometry_.thumbW / 2.0, 0, sprite.width() * w / kRefWidth, h),
                skin_, SheetColumns(sprite, sheetH));
        }
    }
    DrawCaption(painter);
}

void Fader::DrawCaption(QPainter& painter) {
    // A format replaces whatever SetText or SetTextQuiet stored.
    if (!format_.isEmpty()) text_ = FormatNumber(format_, value_);
    if (text_.isEmpty()) return;
    const int h = height();
    // At a height of 33 the box is 33 - 19 + 1 = 15 high and the font size is 33 - 20 - 1 = 12. At
    // a height of 2 or less the size falls to 0 or below and no caption is drawn.
    const QRectF box(1, 0, width() - 2, h - 19 * h / kRefHeight + 1);
    const int fontSize = h - 20 * h / kRefHeight - 1;
    if (fontSize <= 0) return;
    painter.setFont(MakeFont(kInterfaceFamily, fontSize));
    painter.setPen(QColor::fromRgba(textColour_));
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    // A colon splits the caption: "Level:30" puts "Level:" at the left edge and "30" at the right.
    const qsizetype colon = text_.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        painter.drawText(box, flags | Qt::AlignLeft, text_);
        return;
    }
    painter.drawText(box, flags | Qt::AlignLeft, text_.left(colon + 1));
    painter.drawText(box, flags | Qt::AlignRight, text_.mid(colon + 1));
}

}  // namespace qv
