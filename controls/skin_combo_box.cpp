/*
 * Puts a skinned face and a bounded drop-down list on Qt's combo box. The box keeps its own
 * selection index and text beside Qt's current index: a choice by the user updates them and
 * notifies the parent, while selecting from code notifies nobody. The layout step scales a style's
 * design measures to the widget's width and prepares the fonts, and ComposeFace draws the frame
 * and the fitted text from them. Setup has to run first, because the face stays undrawn until the
 * box is ready.
 */
#include "controls/skin_combo_box.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/skin_geometry.h"
#include "controls/text_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

// Each entry holds the frame's design width and height and the text box inside it. The QRect
// corners are inclusive, so a right edge of 59 starting from 0 is 60 pixels wide.
const std::array<SkinComboBox::Style, 6> kStyles = {{
    {70, 15, QRect(QPoint(0, 0), QPoint(59, 14))},
    {169, 19, QRect(QPoint(4, 1), QPoint(150, 17))},
    {100, 22, QRect(QPoint(6, 1), QPoint(79, 19))},
    {109, 24, QRect(QPoint(6, 1), QPoint(85, 22))},
    {skin::kComboFrameWidth, skin::kComboBox.height,
     QRect(QPoint(skin::kComboWell.left, 0),
           QPoint(skin::kComboTextRight - 1, skin::kComboBox.height - 1))},
    {100, 19, QRect(QPoint(1, 0), QPoint(79, 18))},
}};

// Qt's styles open a non-editable box's list over the box, around the entry shown, with every
// entry in sight. A skinned box drops its list down below itself, as many entries as its drop
// height holds, and scrolls the rest.
class DropDownStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

// An index outside the table falls back to the first entry, so the reference returned is valid for
// whatever number comes in.
const SkinComboBox::Style& SkinComboBox::StyleOf(int style) {
    return kStyles[style >= 0 && style < static_cast<int>(kStyles.size()) ? style : 0];
}

int SkinComboBox::FaceHeightFor(int width) {
    const Style& style = StyleOf(kSetupStyle);
    // Multiplying before dividing keeps the proportion in whole numbers: a frame of 100 by 22 at
    // width 150 gives 3300 / 100 = 33. Dividing first would cut the ratio to 0.
    return width * style.frameHeight / style.frameWidth;
}

SkinComboBox::SkinComboBox(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    auto* style = new DropDownStyle();
    // setStyle does not take ownership, so the box is made the style's parent and deletes it.
    style->setParent(this);
    setStyle(style);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, which is why
    // SetSelection and SelectByText do not notify. The selection is stored before the parent hears
    // of it.
    connect(this, &QComboBox::activated, this, [this](int index) {
        curSel_ = ValidIndex(index);
        curText_ = itemText(curSel_);
        Invalidate();
        NotifyParent(this, static_cast<std::uintptr_t>(tag_), tag_);
    });
}

void SkinComboBox::Setup(const BackBuffer* background) {
    skin_ = LoadSkinPng(kSkinComboBox);
    SetBackground(background);
    ready_ = true;
    style_ = kSetupStyle;
    InvalidateAll();
}

// Changes the face's selection and leaves Qt's current index alone; SetSelection moves both.
void SkinComboBox::SetCurSel(int index) {
    curSel_ = ValidIndex(index);
    Invalidate();
}

void SkinComboBox::SetSelection(int index) {
    curSel_ = ValidIndex(index);
    // With an empty list there is no entry for Qt's index to move to, so it is left as it is.
    if (curSel_ < count()) setCurrentIndex(curSel_);
    Invalidate();
}

void SkinComboBox::SetDropHeight(int pixels) {
    dropHeight_ = std::max(pixels, 0);
}

// The comparison is exact and the first match wins; without a match the selection stays.
void SkinComboBox::SelectByText(const QString& text) {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text) {
            curText_ = itemText(i);
            curSel_ = i;
            setCurrentIndex(i);
            break;
        }
    }
    Invalidate();
}

void SkinComboBox::SetFocusFace(bool focused) {
    focusFace_ = focused;
    Invalidate();
}

void SkinComboBox::OnBackgroundCaptured() {
    const Style& style = StyleOf(style_);
    // The width alone sets the scale, for both directions, so the owner has to give the box a
    // matching height, as FaceHeightFor computes it.
    scale_ = static_cast<double>(width()) / style.frameWidth;
    const QRect& box = style.textBox;
    textBox_ =
        QRect(QPoint(static_cast<int>(box.left() * scale_), static_cast<int>(box.top() * scale_)),
              QPoint(static_cast<int>((box.right() + 1) * scale_) - 1,
                     static_cast<int>((box.bottom() + 1) * scale_) - 1));
    // The text stands on the well's light inside, one design pixel clear of its sides, on the
    // whole pixels the scaled well covers entirely (those at its edge are blended with it).
    const skin::Region& well = skin::kComboWell;
    // Left and top round up, right and bottom round down, which leaves fully covered pixels: a
    // left edge at 10.4 starts at pixel 11, and a right edge at 90.4 ends at pixel 89.
    const QRect inside(QPoint(static_cast<int>(std::ceil((well.left + 2) * scale_)),
                              static_cast<int>(std::ceil((well.top + 1) * scale_))),
                       QPoint(static_cast<int>(std::floor((well.right - 2) * scale_)) - 1,
                              static_cast<int>(std::floor((well.bottom - 1) * scale_)) - 1));
    textArea_ = inside.intersected(textBox_);
    // Rounded to the nearest pixel, while the face font is cut: a font height of 14 at scale 1
    // gives 14 for the list and 1.2 * 14 = 16.8, so 16, for the face.
    const int listHeight = static_cast<int>(std::floor(fontHeight_ * scale_ + 0.5));
    listFont_ = MakeFont(fontName_, listHeight);
    faceFont_ = MakeFont(fontName_, static_cast<int>(1.2 * listHeight));
    if (font() != listFont_) setFont(listFont_);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Text, QColor::fromRgb(listTextColour_));
    view()->setPalette(palette);
}

void SkinComboBox::ComposeFace(QPainter& painter) {
    if (!ready_ || !shown_) return;
    if (!skin_.isNull()) {
        const int frame = focusFace_ ? 1 : 0;
        const int frameW = skin_.width() / 2;
        painter.drawImage(QRectF(0, 0, frameW * scale_, skin_.height() * scale_), skin_,
                          QRectF(frame * frameW, 0, frameW, skin_.height()));
    }
    // The entries may have changed since the index was stored, so it is checked again at each
    // drawing, and an empty list shows no text.
    curSel_ = ValidIndex(curSel_);
    curText_ = count() > 0 ? itemText(curSel_) : QString();
    const FittedLine line = FitLine(curText_, faceFont_, QSizeF(textArea_.size()));
    // The tool tip carries the whole entry when the line had to be reduced, and is cleared
    // otherwise so that no old text lingers.
    setToolTip(line.reduced ? curText_ : QString());
    painter.setFont(line.font);
    painter.setPen(QColor::fromRgb(textColour_));
    painter.drawText(QRectF(textArea_).adjusted(line.indent, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     line.text);
}

void SkinComboBox::showPopup() {
    // The check is repeated here because Qt also opens the list from the keyboard, without passing
    // the mouse handlers.
    if (!Opens()) return;
    if (dropHeight_ > 0 && count() > 0) {
        const int row = std::max(view()->sizeHintForRow(0), 1);
        // The drop height counts the box itself: 200 pixels with a box of 24 and rows of 16 leave
        // 176 / 16 = 11 entries. At least one entry is shown, and the lower bound on the row
        // height prevents a division by zero.
        setMaxVisibleItems(std::max((dropHeight_ - height()) / row, 1));
    }
    // The dropped list may be wider than the box: its entries are shown whole, beside the
    // scroll bar when there is one.
    const int scrollBar =
        count() > maxVisibleItems() ? view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + scrollBar + 2 * view()->frameWidth());
    QComboBox::showPopup();
}

void SkinComboBox::mousePressEvent(QMouseEvent* e) {
    if (!Opens()) {
        // Accepting the event keeps the swallowed press from travelling on to the parent widget.
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void SkinComboBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!Opens()) {
        e->accept();
        return;
    }
    QComboBox::mouseDoubleClickEvent(e);
}

void SkinComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    SetFocusFace(true);
}

void SkinComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    SetFocusFace(false);
}

void SkinComboBox::changeEvent(QEvent* e) {
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        enabled_ = isEnabled();
        if (ready_) Invalidate();
    }
}

void SkinComboBox::showEvent(QShowEvent* e) {
    QComboBox::showEvent(e);
    // Set before invalidating, since ComposeFace draws nothing while shown_ is false.
    shown_ = true;
    if (ready_) Invalidate();
}

void SkinComboBox::hideEvent(QHideEvent* e) {
    QComboBox::hideEvent(e);
    shown_ = false;
    if (ready_) Invalidate();
}

}  // namespace qv
