#pragma once

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

#include "controls/skinned_control.h"

namespace qv {

// A drop-down list whose closed face is drawn from a two-frame skin (normal, focused) with the
// shown item's text on it; the list that drops down is Qt's own. A pick by the user is posted
// to the parent as (its identifier, tag, tag). A disabled or hidden box never opens.
//
// The face's text stands whole on the skin's light well in a dark ink: an entry too long for the
// well is drawn smaller, then condensed (and, if even that fails, shortened), and the box's
// tooltip then gives it in full.
class SkinComboBox : public SkinnedControl<QComboBox> {
  public:
    SkinComboBox(QWidget* parent, std::uint32_t id);

    // The owner's set-up in one call: skin 142, the background source, style 4, ready. Nothing
    // is drawn on the face before.
    void Setup(const BackBuffer* background);

    // Shows item i on the face (item 0 when i is out of range); the list's selection stays.
    void SetCurSel(int index);
    // Shows item i on the face and makes it the list's own selection too: the entry the dropped
    // list highlights and the one the wheel and the arrow keys step from (item 0 when i is out
    // of range). Notifies nobody.
    void SetSelection(int index);
    // Shows the item whose text equals `text` exactly (case-sensitive) and makes it the list's
    // own selection, as SetSelection does; nothing changes when there is none.
    void SelectByText(const QString& text);
    // The height of the box with its list dropped down, the face included (0: Qt's own choice).
    // The dropped list shows as many entries as fit and scrolls the rest.
    void SetDropHeight(int pixels);
    int DropHeight() const { return dropHeight_; }
    // What the pick message carries in wParam and lParam.
    void SetTag(int tag) { tag_ = tag; }
    // Draws the focused frame (the box sets it itself when it gains or loses the focus).
    void SetFocusFace(bool focused);

    // The index and text of the item on the face, as of the last face or pick.
    int CurSel() const { return curSel_; }
    QString CurText() const { return curText_; }
    // True when a click may drop the list down: the box is enabled and shown.
    bool Opens() const { return enabled_ && shown_; }
    // The layout of the last background capture: client width / the style's frame width, the
    // text box on the face in client pixels, the part of it the text is fitted into (the skin's
    // well), and the fonts of the list and of the face (the largest the face text is drawn in).
    double Scale() const { return scale_; }
    QRect TextBox() const { return textBox_; }
    QRect TextArea() const { return textArea_; }
    const QFont& ListFont() const { return listFont_; }
    const QFont& FaceFont() const { return faceFont_; }

    // Reference frame width and text box of each style (the pages use style 4).
    struct Style {
        int frameWidth;
        int frameHeight;
        QRect textBox;
    };
    static const Style& StyleOf(int style);
    // The style Setup gives, and the height a box of that style needs at `width` to show its
    // whole skin frame (the frame is scaled to the box's width, whatever the box's height).
    static constexpr int kSetupStyle = 4;
    static int FaceHeightFor(int width);

    void showPopup() override;

  protected:
    void ComposeFace(QPainter& painter) override;
    void OnBackgroundCaptured() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    int ValidIndex(int index) const { return index >= 0 && index < count() ? index : 0; }

    double scale_ = 1.0;
    int curSel_ = 0;
    bool focusFace_ = false;
    int tag_ = 0;
    QImage skin_;
    bool ready_ = false;
    QString curText_;
    int fontHeight_ = 14;  // the list font's height at scale 1
    QRect textBox_;
    QRect textArea_;
    // Dark on the skin's light well: at least 4.5:1 over all of its gradient.
    QRgb textColour_ = qRgb(0x1a, 0x1d, 0x22);
    QRgb listTextColour_ = qRgb(82, 81, 82);
    int style_ = 0;
    bool shown_ = true;    // follows show and hide: a hidden box shows the background only
    bool enabled_ = true;  // follows enabling
    QFont listFont_;
    QFont faceFont_;
    QString fontName_ = QStringLiteral("Arial Bold");
    int dropHeight_ = 0;
};

}  // namespace qv
