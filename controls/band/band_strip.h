#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QRect>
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
// Every user change is sent at once to the parent as (the strip's identifier, m_nTag, what
// changed): 0 gain, 1 frequency, 2 Q, 3 filter type. The parent reads the values back with
// GetField(i, 0) and m_nType.
//
// The owner sets m_nTag and m_nType directly (after m_nType it calls Invalidate()) and calls Init
// once; the entry fields exist from then on.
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

    // Shows `value` in field i (0 gain, 1 frequency, 2 Q), formatted for that field; for the gain
    // it also becomes m_dValue. Sends nothing.
    void SetField(int i, double value);
    // The number typed in field i (0 when it is not a number), stepped by `step` (-1, 0, +1)
    // with StepField. With step 0 this is the field's value normalised: the gain clamped, the
    // frequency and Q snapped to their tables.
    double GetField(int i, int step) const;
    // x moved by `step`: the gain by m_dGainStep within [m_dMin, m_dMax]; the frequency and Q
    // to the entry `step` places from the first table entry not below x, within the table.
    double StepField(int i, int step, double x) const;
    // The index of x in `table`: the last index when x is above the last entry; otherwise the
    // first entry not below x in an ascending table (not above x in a descending one); else the
    // last index. 0 for an empty table.
    static int FindIndex(std::span<const double> table, double x);
    // The text field i shows for `value`.
    QString FormatField(int i, double value) const;

    // The slider y of gain v in client pixels, and the gain at slider y.
    double ValueToY(double v) const;
    double YToValue(double y) const;

    int m_nTag = 0;
    int m_bSelected = 0;  // 1 after a click in the control, 0 when it loses the focus
    int m_nDragging = 0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    bool m_bFieldsMade = false;
    std::array<QLineEdit*, 3> m_aEdits{};  // children of the control; null until Init
    std::array<QString, 3> m_aFieldText;   // the fields' texts as last set; drawn on the face
    std::array<QRect, 3> m_aFieldRect;     // in client pixels
    std::array<int, 3> m_aDigits{1, 5, 4};
    std::array<int, 3> m_aCharMode{0, 1, 1};  // BandFieldMode of each field
    QBrush m_hFieldBrush{QColor(67, 69, 67)};
    QFont m_fontField;
    int m_nFocusField = 0;  // 1..3 while the gain, frequency or Q field has the focus
    double m_dMin = -24.0;
    double m_dValue = 0.0;
    double m_dMax = 12.0;
    double m_dBottomY = 0.0;  // slider end of m_dMin
    double m_dTopY = 0.0;     // slider end of m_dMax
    double m_dLineX = 0.0;
    QRect m_rcThumbNormal;    // in the skin
    QRect m_rcThumbSelected;  // in the skin
    int m_nThumbW = 0;
    int m_nThumbH = 0;
    std::array<QRect, 3> m_aTypeRect;  // click areas of the type letters, client pixels
    int m_nFreqCount = static_cast<int>(kBandFreqCount);  // 20 Hz .. 20 kHz
    int m_nQCount = static_cast<int>(kBandQCount);        // 0.4 .. 128
    QImage m_pSkin;                                       // null when there is none
    bool m_bReady = false;
    int m_nType = 7;
    double m_dGainStep = 0.1;
    bool m_bShown = true;        // false: only the background is drawn and the mouse is ignored
    bool m_bActive = true;       // false: the mouse is ignored
    bool m_bTypeButtons = true;  // the type letters are drawn and clickable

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
    bool TakesMouse() const { return m_bShown && m_bActive; }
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
};

}  // namespace qv
