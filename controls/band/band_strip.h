#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <span>

#include "controls/skinned_control.h"
#include "params/value_tables.h"

class QLineEdit;

namespace qv {

// One equaliser band of the output page, drawn as a narrow vertical strip: the band number at the
// top, three entry fields (gain, frequency, Q), a column of three filter-type letters at the left
// edge and a vertical gain slider with a round thumb.
//
// Every user change is sent at once to the parent as (the strip's identifier, Tag(), what
// changed): 0 gain, 1 frequency, 2 Q, 3 filter type. The parent reads the values back with
// GetField(i, 0) and Type().
//
// The owner sets the tag and the type (SetTag, SetType) and calls Init once; the entry fields
// exist from then on.
class BandStrip : public SkinnedControl<QWidget> {
  public:
    // The reference panel the skin geometry is drawn for; the client area scales it.
    static constexpr int kRefWidth = 47;
    static constexpr int kRefHeight = 194;
    // Child identifiers of the gain, frequency and Q fields.
    static constexpr std::array<std::uint32_t, 3> kFieldIds{1124, 1125, 1126};
    // What a notification's lParam says changed.
    enum Change : int { kChangeGain = 0, kChangeFrequency = 1, kChangeQ = 2, kChangeType = 3 };
    // The filter types, in the order of the letters from top to bottom.
    static constexpr std::array<int, 3> kTypes{7, 5, 6};

    BandStrip(QWidget* parent, std::uint32_t id);
    ~BandStrip() override;

    // Loads the band sheet (image 140), takes `background` as the background source, makes the
    // control live and lays it out for its present size (creating the fields the first time).
    void Init(const BackBuffer* background);

    // The band index (0..14): sent as wParam, drawn as the band number Tag() + 1.
    void SetTag(int tag);
    int Tag() const { return tag_; }
    // The filter type whose letter is lit (7, 5 or 6; anything else lights the first letter).
    void SetType(int type);
    int Type() const { return type_; }
    // A selected strip draws its band number red and its thumb in the selected look; a click
    // selects it, losing the focus deselects it.
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    // false: only the background is drawn and the mouse is ignored.
    void SetShown(bool shown);
    // false: the mouse is ignored.
    void SetActive(bool active);
    // Whether the type letters are drawn and clickable.
    void SetTypeLetters(bool on);

    // Shows `value` in field i (0 gain, 1 frequency, 2 Q), formatted for that field; for the gain
    // it also becomes the slider's gain. Sends nothing.
    void SetField(int i, double value);
    // The number typed in field i (0 when it is not a number), stepped by `step` (-1, 0, +1)
    // with StepField. With step 0 this is the field's value normalised: the gain clamped, the
    // frequency and Q snapped to their tables.
    double GetField(int i, int step) const;
    // x moved by `step`: the gain by its step (0.1) within its range; the frequency and Q to the
    // entry `step` places from the first table entry not below x, within the table.
    double StepField(int i, int step, double x) const;
    // The index of x in `table`: the last index when x is above the last entry; otherwise the
    // first entry not below x in an ascending table (not above x in a descending one); else the
    // last index. 0 for an empty table.
    static int FindIndex(std::span<const double> table, double x);
    // The text field i shows for `value`.
    QString FormatField(int i, double value) const;
    // The text field i was last set to (the one drawn on the face).
    QString FieldText(int i) const;
    // The entry field i (null before Init), for the owner's tab order and for tests.
    QLineEdit* FieldEdit(int i) const;
    // The field (0..2) holding the keyboard focus, or -1.
    int FocusedField() const { return focusedField_; }

    // The slider's gain as last set (inside the range once a face was drawn).
    double Gain() const { return gain_; }
    bool IsDragging() const { return dragging_; }
    // The slider y of gain v in client pixels, and the gain at slider y.
    double ValueToY(double v) const;
    double YToValue(double y) const;
    // The thumb's size and the click area of type letter i (0..2), in client pixels.
    QSize ThumbSize() const { return QSize(thumbW_, thumbH_); }
    QRect TypeLetterArea(int i) const;

  protected:
    void ComposeFace(QPainter& painter) override;

    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    bool TakesMouse() const { return shown_ && active_; }
    // Scales the skin geometry to the client size, creating the fields the first time.
    void Layout();
    void MakeFields();
    void Notify(int change);
    // SetField(i, GetField(i, step)) and the notification of i.
    void StepAndNotify(int i, int step);
    // Handles the arrow keys; true when the key was one of them.
    bool HandleArrow(int key);
    // The whole pixel row of the current gain on the slider.
    int ThumbRow() const;
    // The field `watched` is, or -1.
    int FieldOf(const QObject* watched) const;

    int tag_ = 0;
    bool selected_ = false;  // set by a click in the control, cleared when it loses the focus
    bool dragging_ = false;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool fieldsMade_ = false;
    std::array<QLineEdit*, 3> edits_{};  // children of the control; null until Init
    std::array<QString, 3> fieldTexts_;  // the fields' texts as last set; drawn on the face
    std::array<QRect, 3> fieldRects_;    // in client pixels
    std::array<int, 3> digits_{1, 5, 4};
    std::array<int, 3> charModes_{0, 1, 1};  // BandFieldMode of each field
    QBrush fieldBrush_{QColor(67, 69, 67)};
    QFont fieldFont_;
    int focusedField_ = -1;
    double min_ = -24.0;
    double gain_ = 0.0;
    double max_ = 12.0;
    double bottomY_ = 0.0;  // slider end of the minimum
    double topY_ = 0.0;     // slider end of the maximum
    double lineX_ = 0.0;
    QRect thumbNormal_;    // in the skin
    QRect thumbSelected_;  // in the skin
    int thumbW_ = 0;
    int thumbH_ = 0;
    std::array<QRect, 3> typeRects_;  // click areas of the type letters, client pixels
    int freqCount_ = static_cast<int>(kBandFreqCount);  // 20 Hz .. 20 kHz
    int qCount_ = static_cast<int>(kBandQCount);        // 0.4 .. 128
    QImage skin_;                                       // null when there is none
    bool ready_ = false;
    int type_ = 7;
    double gainStep_ = 0.1;
    bool shown_ = true;
    bool active_ = true;
    bool typeLetters_ = true;
};

}  // namespace qv
