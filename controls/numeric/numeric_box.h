#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

#include "controls/skinned_control.h"

class QLineEdit;

namespace qv {

// A small dark box showing one numeric setting; a single-line edit inside it carries the text the
// user sees and types. The box holds an integer index in [m_nMin, m_nMax]; the value kind turns
// the index into the number shown (a scaled number or an entry of a value ladder).
//
// Typed text counts only when it is committed (wheel, Up, Down, Enter, focus change). Every
// commit is sent to the parent as (the box's identifier, m_nTag, m_nValue); so is every gain of
// the focus, while a loss of the focus is sent only when the text changed the index.
class NumericBox : public SkinnedControl<QWidget> {
  public:
    // What the index means.
    enum ValueKind : int {
        kKindPlain = 0,      // index / m_nDivisor, shown with m_strFormat
        kKindFrequency = 3,  // FreqTable[index] / m_nDivisor hertz
        kKindPlainAlt = 11,  // as kKindPlain
        kKindRelease = 12,   // ReleaseTable[index] / m_nDivisor milliseconds
    };
    static constexpr std::uint32_t kInnerEditId = 1124;

    NumericBox(QWidget* parent, std::uint32_t id);

    // Text colour, font height in pixels and family. Places the inner edit on a line of that
    // height centred in the box. The pages call it after creation and at every layout pass.
    void SetFont(int height, QRgb colour, const QString& face);
    // Shows the index for value x (see ValueToIndex); repaints at once, notifies nobody.
    void SetValue(double x);
    // The value the index stands for (0 for an index outside its ladder).
    double GetValue() const;

    // The index for value x: truncated for the plain kinds, the first ladder entry not below x
    // for the ladders; clamped to [m_nMin, m_nMax].
    int ValueToIndex(double x) const;
    // The index the inner edit's text gives: only digits, '.' and '-' are kept and the leading
    // number among them is read (nothing readable gives 0).
    int ParseText() const;
    // The text shown for index n.
    QString FormatValue(int n) const;

    // The inner edit, for the owner's tab order and for tests.
    QLineEdit* InnerEdit() const { return m_pEdit; }

    int m_nTag = 0;
    int m_nStep = 1;
    int m_nValue = 50;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nDivisor = 1;
    QRgb m_crText = 0xFFFFFFFF;
    std::array<QRgb, 2> m_crFill{0xFF33363D, 0xFF000000};  // idle, focused
    QRgb m_crFrame = 0xFF6F7279;
    int m_bFocused = 0;
    int m_nFontHeight = 14;
    QString m_strFormat = QStringLiteral("%0.0fdB");  // empty: no text at all
    int m_nValueKind = kKindPlain;
    QRect m_rcEdit;  // where the inner edit sits and the face text is drawn

  protected:
    void ComposeFace(QPainter& painter) override;

    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    // Stores n (clamped), redraws and tells the owner.
    void Commit(long long n);
    // Handles Up, Down and Enter; true when the key was consumed.
    bool HandleKey(int key);
    void OnFocusIn();
    void OnFocusOut();
    void PlaceEdit(const QRect& rect);
    // RepaintNow, and the face composed even when nothing was painted.
    void ShowNow();
    int ClampIndex(long long n) const;
    // The number index n stands for, before the divisor; nothing for an index outside its ladder.
    std::optional<double> RawValue(int n) const;

    QLineEdit* m_pEdit = nullptr;
    QFont m_font;
    QSize m_szLaidOut;  // the size the inner edit was last placed for
};

}  // namespace qv
