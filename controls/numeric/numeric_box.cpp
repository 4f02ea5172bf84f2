#include "controls/numeric/numeric_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <span>

#include "controls/number_format.h"
#include "params/encodings.h"
#include "params/value_tables.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"

namespace qv {

namespace {

// The release edit looks values up among the first 107 entries (0.3 .. 100 ms); index 107, the
// second 100 ms, is reached only by stepping.
constexpr std::size_t kReleaseLookupCount = 107;

bool IsCommitKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return ||
           key == Qt::Key_Enter;
}

// Only the characters of a decimal number survive: "-30.0 dBu" reads -30.0, "1k" reads 1.
QString NumberCharacters(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
            c == QLatin1Char('-')) {
            kept.append(c);
        }
    }
    return kept;
}

}  // namespace

NumericBox::NumericBox(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    edit_ = new QLineEdit(this);
    SetControlId(edit_, kInnerEditId);
    edit_->setFrame(false);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit_->installEventFilter(this);
    // Focus given to the box lands in the edit, so both count as one. Neither is a tab stop:
    // a gain of the focus is reported to the owner, so the box takes it only from a click (or
    // from its owner), never on its own when its window becomes active.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::ClickFocus);
    edit_->setFocusPolicy(Qt::ClickFocus);
    PlaceEdit(rect().adjusted(1, 1, -1, -1));
}

void NumericBox::SetTag(int tag) {
    tag_ = tag;
}

void NumericBox::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    Invalidate();
}

void NumericBox::SetValueKind(ValueKind kind, int divisor) {
    kind_ = kind;
    divisor_ = divisor;
    Invalidate();
}

void NumericBox::SetFormat(const QString& format) {
    format_ = format;
    Invalidate();
}

void NumericBox::SetStep(int step) {
    step_ = step;
}

void NumericBox::SetFocused(bool focused) {
    focused_ = focused;
    Invalidate();
}

void NumericBox::SetFont(int height, QRgb colour, const QString& face) {
    textColour_ = colour;
    font_ = MakeFont(face, height);
    const int top = this->height() / 2 - height / 2;
    PlaceEdit(QRect(QPoint(1, top), QPoint(width() - 2, top + height - 1)));
    edit_->setFont(font_);
    laidOut_ = size();
    InvalidateAll();
}

void NumericBox::PlaceEdit(const QRect& rect) {
    editRect_ = rect;
    edit_->setGeometry(rect);
}

void NumericBox::resizeEvent(QResizeEvent* e) {
    SkinnedControl::resizeEvent(e);
    // A hidden box gets its resize only when shown; a size the edit was already placed for (by
    // SetFont) keeps that placement.
    if (size() == laidOut_) return;
    laidOut_ = size();
    PlaceEdit(rect().adjusted(1, 1, -1, -1));
}

void NumericBox::SetValue(double x) {
    index_ = ValueToIndex(x);
    ShowNow();
}

std::optional<double> NumericBox::RawValue(int n) const {
    std::span<const double> ladder;
    if (kind_ == kKindFrequency) {
        ladder = FreqTable;
    } else if (kind_ == kKindRelease) {
        ladder = ReleaseTable;
    } else {
        return static_cast<double>(n);
    }
    // An owner's range reaching past the ladder must not read beyond it.
    if (n < 0 || static_cast<std::size_t>(n) >= ladder.size()) return std::nullopt;
    return ladder[static_cast<std::size_t>(n)];
}

double NumericBox::GetValue() const {
    return RawValue(index_).value_or(0.0) / divisor_;
}

int NumericBox::ClampIndex(long long n) const {
    return static_cast<int>(std::max<long long>(min_, std::min<long long>(n, max_)));
}

int NumericBox::ValueToIndex(double x) const {
    double v = x * divisor_;
    if (std::isnan(v)) v = 0;  // only a zero divisor times an endless number gets here
    if (kind_ == kKindFrequency) return ClampIndex(BandFreqIndex(v));
    if (kind_ == kKindRelease) {
        return ClampIndex(IndexNotBelow(std::span(ReleaseTable).first(kReleaseLookupCount), v));
    }
    // Clamped while still a double: a long typed number must not overflow the integer.
    const double lo = min_;
    const double hi = std::max(min_, max_);
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

int NumericBox::ParseText() const {
    return ValueToIndex(ReadLeadingNumber(NumberCharacters(edit_->text())));
}

QString NumericBox::FormatValue(int n) const {
    const std::optional<double> raw = RawValue(n);
    if (!raw) return {};
    const double value = *raw / divisor_;
    if (kind_ == kKindFrequency) {
        const QString pattern =
            QStringLiteral("%0.") + QString::number(FrequencyDecimals(value)) + QLatin1Char('f');
        return FormatNumber(pattern, value);
    }
    if (kind_ == kKindRelease) {
        return FormatNumber(value < 1 ? QStringLiteral("%0.1fms") : QStringLiteral("%0.0fms"),
                            value);
    }
    return FormatNumber(format_, value);
}

void NumericBox::ShowNow() {
    RepaintNow();
    // Composing the face also hands the edit its text: a box that was not painted just now (a
    // hidden one) composes it all the same.
    Face();
}

void NumericBox::Commit(long long n) {
    index_ = ClampIndex(n);
    // Stale before the owner hears of it: its handler may draw the box before it is repainted.
    MarkFaceStale();
    SendToParent(this, static_cast<std::uintptr_t>(tag_), index_);
    ShowNow();
}

bool NumericBox::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Up:
            Commit(ParseText() + static_cast<long long>(step_));
            return true;
        case Qt::Key_Down:
            Commit(ParseText() - static_cast<long long>(step_));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Commit(ParseText());
            return true;
        default:
            return false;
    }
}

void NumericBox::OnFocusIn() {
    focused_ = true;
    index_ = ParseText();
    Invalidate();
    SendToParent(this, static_cast<std::uintptr_t>(tag_), index_);
}

void NumericBox::OnFocusOut() {
    const int n = ParseText();
    focused_ = false;
    Invalidate();
    if (n == index_) return;
    index_ = n;
    SendToParent(this, static_cast<std::uintptr_t>(tag_), index_);
}

bool NumericBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_) {
        switch (e->type()) {
            case QEvent::ShortcutOverride:
                // Up, Down and Enter commit the box; no window shortcut takes them first.
                if (IsCommitKey(static_cast<QKeyEvent*>(e)->key())) {
                    e->accept();
                    return true;
                }
                break;
            case QEvent::KeyPress:
                if (HandleKey(static_cast<QKeyEvent*>(e)->key())) return true;
                break;
            case QEvent::Wheel:
                // The edit covers most of the box; the wheel over it turns the box.
                wheelEvent(static_cast<QWheelEvent*>(e));
                return true;
            case QEvent::FocusIn:
                if (!IsPopupFocus(e)) OnFocusIn();
                break;
            case QEvent::FocusOut:
                if (!IsPopupFocus(e)) OnFocusOut();
                break;
            default:
                break;
        }
    }
    return SkinnedControl::eventFilter(watched, e);
}

void NumericBox::keyPressEvent(QKeyEvent* e) {
    if (!HandleKey(e->key())) SkinnedControl::keyPressEvent(e);
}

void NumericBox::mousePressEvent(QMouseEvent* e) {
    Invalidate();
    edit_->setFocus(Qt::MouseFocusReason);
    e->accept();
}

void NumericBox::mouseReleaseEvent(QMouseEvent* e) {
    Invalidate();
    e->accept();
}

void NumericBox::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return;  // a sideways scroll
    const long long n = ParseText();
    Commit(delta > 0 ? n + step_ : n - step_);
    e->accept();
}

void NumericBox::ComposeFace(QPainter& painter) {
    index_ = ClampIndex(index_);
    const QColor fill = QColor::fromRgba(fill_[focused_ ? 1 : 0]);
    const QColor text = QColor::fromRgba(textColour_);
    // The edit paints itself over the face in the same colours.
    QPalette palette = edit_->palette();
    if (palette.color(QPalette::Base) != fill || palette.color(QPalette::Text) != text) {
        for (const auto role : {QPalette::Base, QPalette::Window}) palette.setColor(role, fill);
        palette.setColor(QPalette::Text, text);
        edit_->setPalette(palette);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), fill);
    painter.setPen(QColor::fromRgba(frame_));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    if (format_.isEmpty()) return;
    const QString shown = FormatValue(index_);
    // Setting an unchanged text would move the caret and drop a selection.
    if (edit_->text() != shown) edit_->setText(shown);
    painter.setFont(font_);
    painter.setPen(text);
    painter.drawText(editRect_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, shown);
}

}  // namespace qv
