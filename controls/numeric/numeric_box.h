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
// user sees and types. The box holds an integer index within its range; the value kind turns the
// index into the number shown (a scaled number or an entry of a value ladder).
//
// Typed text counts only when it is committed (wheel, Up, Down, Enter, focus change). Every
// commit is sent to the parent as (the box's identifier, Tag(), Index()); so is every gain of
// the focus, while a loss of the focus is sent only when the text changed the index.
//
// The owner configures the box (SetTag, SetRange, SetValueKind, SetFormat) and then calls
// SetFont.
class NumericBox : public SkinnedControl<QWidget> {
  public:
    // What the index means.
    enum ValueKind : int {
        kKindPlain = 0,      // index / divisor, shown with the format
        kKindFrequency = 3,  // FreqTable[index] / divisor hertz
        kKindPlainAlt = 11,  // as kKindPlain
        kKindRelease = 12,   // ReleaseTable[index] / divisor milliseconds
    };
    static constexpr std::uint32_t kInnerEditId = 1124;

    NumericBox(QWidget* parent, std::uint32_t id);

    // The number every notification carries as its wParam.
    void SetTag(int tag);
    int Tag() const { return tag_; }
    // The index range; the index is kept inside it.
    void SetRange(int min, int max);
    // What the index means, and the divisor its number is shown and read back with.
    void SetValueKind(ValueKind kind, int divisor);
    // The format of the plain kinds; empty: no text at all.
    void SetFormat(const QString& format);
    // The index change of one wheel notch or Up/Down key.
    void SetStep(int step);
    // The fill of a box holding the focus (or not), without moving the focus.
    void SetFocused(bool focused);
    bool IsFocused() const { return focused_; }

    // Text colour, font height in pixels and family. Places the inner edit on a line of that
    // height centred in the box. The pages call it after creation and at every layout pass.
    void SetFont(int height, QRgb colour, const QString& face);
    // Shows the index for value x (see ValueToIndex); repaints at once, notifies nobody.
    void SetValue(double x);
    // The value the index stands for (0 for an index outside its ladder).
    double GetValue() const;
    // The current index.
    int Index() const { return index_; }

    // The index for value x: truncated for the plain kinds, the first ladder entry not below x
    // for the ladders; clamped to the range.
    int ValueToIndex(double x) const;
    // The index the inner edit's text gives: only digits, '.' and '-' are kept and the leading
    // number among them is read (nothing readable gives 0).
    int ParseText() const;
    // The text shown for index n.
    QString FormatValue(int n) const;

    // The inner edit, for the owner's tab order and for tests.
    QLineEdit* InnerEdit() const { return edit_; }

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

    int tag_ = 0;
    int step_ = 1;
    int index_ = 50;
    int min_ = 0;
    int max_ = 100;
    int divisor_ = 1;
    QRgb textColour_ = 0xFFFFFFFF;
    std::array<QRgb, 2> fill_{0xFF33363D, 0xFF000000};  // idle, focused
    QRgb frame_ = 0xFF6F7279;
    bool focused_ = false;
    QString format_ = QStringLiteral("%0.0fdB");
    ValueKind kind_ = kKindPlain;
    QRect editRect_;  // where the inner edit sits and the face text is drawn
    QLineEdit* edit_ = nullptr;
    QFont font_;
    QSize laidOut_;  // the size the inner edit was last placed for
};

}  // namespace qv
