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
    m_pEdit = new QLineEdit(this);
    SetControlId(m_pEdit, kInnerEditId);
    m_pEdit->setFrame(false);
    m_pEdit->setAlignment(Qt::AlignCenter);
    m_pEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pEdit->installEventFilter(this);
    // Focus given to the box lands in the edit, so both count as one.
    setFocusProxy(m_pEdit);
    setFocusPolicy(Qt::StrongFocus);
    PlaceEdit(rect().adjusted(1, 1, -1, -1));
}

void NumericBox::SetFont(int height, QRgb colour, const QString& face) {
    m_crText = colour;
    m_nFontHeight = height;
    m_font = MakeFont(face, height);
    const int top = this->height() / 2 - height / 2;
    PlaceEdit(QRect(QPoint(1, top), QPoint(width() - 2, top + height - 1)));
    m_pEdit->setFont(m_font);
    m_szLaidOut = size();
    InvalidateAll();
}

void NumericBox::PlaceEdit(const QRect& rect) {
    m_rcEdit = rect;
    m_pEdit->setGeometry(rect);
}

void NumericBox::resizeEvent(QResizeEvent* e) {
    SkinnedControl::resizeEvent(e);
    // A hidden box gets its resize only when shown; a size the edit was already placed for (by
    // SetFont) keeps that placement.
    if (size() == m_szLaidOut) return;
    m_szLaidOut = size();
    PlaceEdit(rect().adjusted(1, 1, -1, -1));
}

void NumericBox::SetValue(double x) {
    m_nValue = ValueToIndex(x);
    ShowNow();
}

std::optional<double> NumericBox::RawValue(int n) const {
    std::span<const double> ladder;
    if (m_nValueKind == kKindFrequency) {
        ladder = FreqTable;
    } else if (m_nValueKind == kKindRelease) {
        ladder = ReleaseTable;
    } else {
        return static_cast<double>(n);
    }
    // An owner's range reaching past the ladder must not read beyond it.
    if (n < 0 || static_cast<std::size_t>(n) >= ladder.size()) return std::nullopt;
    return ladder[static_cast<std::size_t>(n)];
}

double NumericBox::GetValue() const {
    return RawValue(m_nValue).value_or(0.0) / m_nDivisor;
}

int NumericBox::ClampIndex(long long n) const {
    return static_cast<int>(std::max<long long>(m_nMin, std::min<long long>(n, m_nMax)));
}

int NumericBox::ValueToIndex(double x) const {
    double v = x * m_nDivisor;
    if (std::isnan(v)) v = 0;  // only a zero divisor times an endless number gets here
    if (m_nValueKind == kKindFrequency) return ClampIndex(BandFreqIndex(v));
    if (m_nValueKind == kKindRelease) {
        return ClampIndex(IndexNotBelow(std::span(ReleaseTable).first(kReleaseLookupCount), v));
    }
    // Clamped while still a double: a long typed number must not overflow the integer.
    const double lo = m_nMin;
    const double hi = std::max(m_nMin, m_nMax);
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

int NumericBox::ParseText() const {
    return ValueToIndex(ReadLeadingNumber(NumberCharacters(m_pEdit->text())));
}

QString NumericBox::FormatValue(int n) const {
    const std::optional<double> raw = RawValue(n);
    if (!raw) return {};
    const double value = *raw / m_nDivisor;
    if (m_nValueKind == kKindFrequency) {
        const QString pattern =
            QStringLiteral("%0.") + QString::number(FrequencyDecimals(value)) + QLatin1Char('f');
        return FormatNumber(pattern, value);
    }
    if (m_nValueKind == kKindRelease) {
        return FormatNumber(value < 1 ? QStringLiteral("%0.1fms") : QStringLiteral("%0.0fms"),
                            value);
    }
    return FormatNumber(m_strFormat, value);
}

void NumericBox::ShowNow() {
    RepaintNow();
    // Composing the face also hands the edit its text: a box that was not painted just now (a
    // hidden one) composes it all the same.
    Face();
}

void NumericBox::Commit(long long n) {
    m_nValue = ClampIndex(n);
    // Stale before the owner hears of it: its handler may draw the box before it is repainted.
    MarkFaceStale();
    SendToParent(this, static_cast<std::uintptr_t>(m_nTag), m_nValue);
    ShowNow();
}

bool NumericBox::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Up:
            Commit(ParseText() + static_cast<long long>(m_nStep));
            return true;
        case Qt::Key_Down:
            Commit(ParseText() - static_cast<long long>(m_nStep));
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
    m_bFocused = 1;
    m_nValue = ParseText();
    Invalidate();
    SendToParent(this, static_cast<std::uintptr_t>(m_nTag), m_nValue);
}

void NumericBox::OnFocusOut() {
    const int n = ParseText();
    m_bFocused = 0;
    Invalidate();
    if (n == m_nValue) return;
    m_nValue = n;
    SendToParent(this, static_cast<std::uintptr_t>(m_nTag), m_nValue);
}

bool NumericBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_pEdit) {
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
    m_pEdit->setFocus(Qt::MouseFocusReason);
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
    Commit(delta > 0 ? n + m_nStep : n - m_nStep);
    e->accept();
}

void NumericBox::ComposeFace(QPainter& painter) {
    m_nValue = ClampIndex(m_nValue);
    const QColor fill = QColor::fromRgba(m_crFill[m_bFocused != 0 ? 1 : 0]);
    const QColor text = QColor::fromRgba(m_crText);
    // The edit paints itself over the face in the same colours.
    QPalette palette = m_pEdit->palette();
    if (palette.color(QPalette::Base) != fill || palette.color(QPalette::Text) != text) {
        for (const auto role : {QPalette::Base, QPalette::Window}) palette.setColor(role, fill);
        palette.setColor(QPalette::Text, text);
        m_pEdit->setPalette(palette);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), fill);
    painter.setPen(QColor::fromRgba(m_crFrame));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    if (m_strFormat.isEmpty()) return;
    const QString shown = FormatValue(m_nValue);
    // Setting an unchanged text would move the caret and drop a selection.
    if (m_pEdit->text() != shown) m_pEdit->setText(shown);
    painter.setFont(m_font);
    painter.setPen(text);
    painter.drawText(m_rcEdit, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, shown);
}

}  // namespace qv
