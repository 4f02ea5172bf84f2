#include "controls/band/band_strip.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "assets/skin_geometry.h"
#include "controls/band/band_field_text.h"
#include "controls/number_format.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

using skin::Region;

// Places on the reference panel that the sheet does not describe itself.
constexpr std::array<Region, 3> kFieldRefs{Region{4, 18, 42, 31}, Region{4, 39, 42, 52},
                                           Region{4, 60, 42, 73}};
constexpr Region kTypeColumnRef{0, 114, 11, 166};
constexpr std::array<Region, 3> kTypeColumnSprites{
    skin::kBandTypeColumnPeak, skin::kBandTypeColumnHighShelf, skin::kBandTypeColumnLowShelf};

const QColor kFieldText(250, 250, 250);
const QString kFieldFamily = QStringLiteral("宋体");

QRect SkinRect(const Region& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// The fields turn what is typed into capitals, as the processor's texts are written.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The step of one table: the entry `step` places from the one FindIndex picks for x. A value
// below the first entry picks the first one.
double StepInTable(std::span<const double> table, int step, double x) {
    if (table.empty()) return x;
    const int index =
        std::clamp(BandStrip::FindIndex(table, x) + step, 0, static_cast<int>(table.size()) - 1);
    return table[static_cast<std::size_t>(index)];
}

template <std::size_t N>
std::span<const double> FirstOf(const std::array<double, N>& table, int count) {
    return std::span<const double>(table).first(
        static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(N))));
}

}  // namespace

BandStrip::BandStrip(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    // Like a static text, the strip is no tab stop; a click gives it the focus explicitly.
    setFocusPolicy(Qt::NoFocus);
    m_rcThumbNormal = SkinRect(skin::kBandThumb);
    m_rcThumbSelected = SkinRect(skin::kBandThumbSelected);
}

BandStrip::~BandStrip() {
    // The fields outlive this part of the object; their last focus change must not reach it.
    for (QLineEdit* edit : m_aEdits) {
        if (edit != nullptr) edit->removeEventFilter(this);
    }
}

void BandStrip::Init(const BackBuffer* background) {
    m_pSkin = LoadSkinPng(kSkinBand);
    SetBackground(background);
    m_bReady = true;
    m_rcThumbNormal = SkinRect(skin::kBandThumb);
    m_rcThumbSelected = SkinRect(skin::kBandThumbSelected);
    // Laid out at once rather than on a queued size message, so that values the owner sets
    // right after Init are not overwritten by the fields' first presets.
    Layout();
}

void BandStrip::MakeFields() {
    for (std::size_t i = 0; i < m_aEdits.size(); ++i) {
        auto* edit = new QLineEdit(this);
        SetControlId(edit, kFieldIds[i]);
        // The fields are no tab stops: they take the focus from a click (or from the owner).
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setValidator(new UpperCaseValidator(edit));
        QPalette palette = edit->palette();
        palette.setBrush(QPalette::Base, m_hFieldBrush);
        palette.setColor(QPalette::Text, kFieldText);
        edit->setPalette(palette);
        edit->setFont(MakeFont(kFieldFamily, 14));  // provisional; Layout sizes it
        edit->installEventFilter(this);
        edit->show();
        m_aEdits[i] = edit;
    }
    m_bFieldsMade = true;
    SetField(kChangeGain, 0);
    SetField(kChangeFrequency, 1000);
    SetField(kChangeQ, 0.4);
}

void BandStrip::Layout() {
    if (!m_bReady) return;
    if (!m_bFieldsMade) MakeFields();
    m_dScaleX = static_cast<double>(width()) / kRefWidth;
    m_dScaleY = static_cast<double>(height()) / kRefHeight;
    const auto scaled = [this](const Region& r) {
        const QPoint topLeft(static_cast<int>(r.left * m_dScaleX),
                             static_cast<int>(r.top * m_dScaleY));
        const QPoint end(static_cast<int>(r.right * m_dScaleX),
                         static_cast<int>(r.bottom * m_dScaleY));
        return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
    };
    for (std::size_t i = 0; i < kFieldRefs.size(); ++i) {
        m_aFieldRect[i] = scaled(kFieldRefs[i]);
        m_aEdits[i]->setGeometry(m_aFieldRect[i]);
    }
    m_fontField = MakeFont(kFieldFamily, m_aFieldRect[0].height());
    for (QLineEdit* edit : m_aEdits) edit->setFont(m_fontField);

    m_dBottomY = skin::kBandSliderBottom * m_dScaleY;
    m_dTopY = skin::kBandSliderTop * m_dScaleY;
    m_dLineX = skin::kBandSliderX * m_dScaleX;
    m_nThumbW = static_cast<int>(skin::kBandThumb.width() * m_dScaleX);
    m_nThumbH = static_cast<int>(skin::kBandThumb.height() * m_dScaleY);
    for (std::size_t i = 0; i < m_aTypeRect.size(); ++i) {
        const int top = kTypeColumnRef.top + skin::kBandTypeLetterTops[i];
        m_aTypeRect[i] = scaled(Region{kTypeColumnRef.left, top, kTypeColumnRef.right,
                                       top + skin::kBandTypeLetterHeight});
    }
    InvalidateAll();
}

QString BandStrip::FormatField(int i, double value) const {
    if (i < 0 || i >= 3) return {};
    const auto at = static_cast<std::size_t>(i);
    return QString::fromStdString(FormatBandField(i, value, m_aDigits[at], m_aCharMode[at]));
}

void BandStrip::SetField(int i, double value) {
    if (i < 0 || i >= 3) return;
    const auto at = static_cast<std::size_t>(i);
    m_aFieldText[at] = FormatField(i, value);
    if (m_aEdits[at] != nullptr) m_aEdits[at]->setText(m_aFieldText[at]);
    if (i == kChangeGain) m_dValue = value;
    Invalidate();
}

double BandStrip::GetField(int i, int step) const {
    if (i < 0 || i >= 3) return 0.0;
    const auto at = static_cast<std::size_t>(i);
    // Before Init there is no field yet: its text is the one last set.
    const QString text = m_aEdits[at] != nullptr ? m_aEdits[at]->text() : m_aFieldText[at];
    return StepField(i, step, ReadLeadingNumber(text));
}

double BandStrip::StepField(int i, int step, double x) const {
    switch (i) {
        case kChangeGain: {
            double v = x;
            if (step > 0) {
                v += m_dGainStep;
            } else if (step < 0) {
                v -= m_dGainStep;
            }
            // max/min rather than std::clamp: no undefined behaviour for an odd range, and a
            // value that is not a number ends at m_dMin.
            return std::max(m_dMin, std::min(v, m_dMax));
        }
        case kChangeFrequency:
            return StepInTable(FirstOf(FreqTable, m_nFreqCount), step, x);
        case kChangeQ:
            return StepInTable(FirstOf(QTable, m_nQCount), step, x);
        default:
            return x;
    }
}

int BandStrip::FindIndex(std::span<const double> table, double x) {
    if (table.empty()) return 0;
    const int last = static_cast<int>(table.size()) - 1;
    // Above the last entry, and also for a NaN, which no entry matches: the last index.
    if (!(x <= table.back())) return last;
    if (table.front() <= table.back()) return IndexNotBelow(table, x);
    // A descending table: the first entry not above x.
    const auto found =
        std::find_if(table.begin(), table.end(), [x](double entry) { return entry <= x; });
    return found == table.end() ? last : static_cast<int>(found - table.begin());
}

double BandStrip::ValueToY(double v) const {
    const double range = m_dMax - m_dMin;
    if (range == 0.0) return m_dBottomY;
    return m_dBottomY - (v - m_dMin) * (m_dBottomY - m_dTopY) / range;
}

double BandStrip::YToValue(double y) const {
    const double span = m_dBottomY - m_dTopY;
    if (span == 0.0) return m_dMin;
    return m_dMin + (m_dBottomY - y) * (m_dMax - m_dMin) / span;
}

int BandStrip::ThumbRow() const {
    // The clamped gain keeps the row on the slider whatever was stored.
    const double v = std::max(m_dMin, std::min(m_dValue, m_dMax));
    return static_cast<int>(std::floor(ValueToY(v)));
}

void BandStrip::ComposeFace(QPainter& painter) {
    if (!m_bShown) return;
    const double w = width();
    const auto scaled = [this](const Region& r) {
        return QRectF(r.left * m_dScaleX, r.top * m_dScaleY, r.width() * m_dScaleX,
                      r.height() * m_dScaleY);
    };
    if (!m_pSkin.isNull()) painter.drawImage(QRectF(rect()), m_pSkin, SkinRect(skin::kBandPanel));

    painter.setFont(MakeFont(QStringLiteral("Arial"), std::floor(12.0 * w / kRefWidth), kFontBold));
    painter.setPen(m_bSelected > 0 ? QColor(255, 0, 0) : QColor(255, 255, 255));
    painter.drawText(scaled(skin::kBandNumberBox),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::number(m_nTag + 1));

    if (m_bTypeButtons && !m_pSkin.isNull()) {
        const auto found = std::find(kTypes.begin(), kTypes.end(), m_nType);
        const std::size_t column = found == kTypes.end() ? 0 : found - kTypes.begin();
        painter.drawImage(scaled(kTypeColumnRef), m_pSkin, SkinRect(kTypeColumnSprites[column]));
    }

    m_dValue = std::max(m_dMin, std::min(m_dValue, m_dMax));
    if (!m_pSkin.isNull()) {
        const double x = m_dLineX - m_nThumbW / 2 + 1;
        const double y = std::floor(ValueToY(m_dValue) + 0.5) - m_nThumbH / 2;
        const QRectF thumb(x, y, skin::kBandThumb.width() * m_dScaleX,
                           skin::kBandThumb.height() * m_dScaleY);
        painter.drawImage(thumb, m_pSkin, m_bSelected > 0 ? m_rcThumbSelected : m_rcThumbNormal);
    }

    // The fields cover these places on screen; drawn here, the face is complete for DrawInto.
    painter.setFont(m_fontField);
    painter.setPen(kFieldText);
    for (std::size_t i = 0; i < m_aFieldRect.size(); ++i) {
        painter.fillRect(m_aFieldRect[i], m_hFieldBrush);
        painter.drawText(QRectF(m_aFieldRect[i]),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         m_aFieldText[i]);
    }
}

void BandStrip::Notify(int change) {
    SendToParent(this, static_cast<std::uintptr_t>(m_nTag), change);
}

void BandStrip::StepAndNotify(int i, int step) {
    SetField(i, GetField(i, step));
    Notify(i);
}

bool BandStrip::HandleArrow(int key) {
    switch (key) {
        case Qt::Key_Up:
            StepAndNotify(kChangeGain, 1);
            return true;
        case Qt::Key_Down:
            StepAndNotify(kChangeGain, -1);
            return true;
        case Qt::Key_Right:
            StepAndNotify(kChangeFrequency, 1);
            return true;
        case Qt::Key_Left:
            StepAndNotify(kChangeFrequency, -1);
            return true;
        default:
            return false;
    }
}

int BandStrip::FieldOf(const QObject* watched) const {
    for (std::size_t i = 0; i < m_aEdits.size(); ++i) {
        if (m_aEdits[i] != nullptr && m_aEdits[i] == watched) return static_cast<int>(i);
    }
    return -1;
}

bool BandStrip::eventFilter(QObject* watched, QEvent* e) {
    const int field = FieldOf(watched);
    if (field < 0) return SkinnedControl::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::FocusIn:
            if (IsPopupFocus(e)) break;
            m_nFocusField = field + 1;
            Invalidate();
            break;
        case QEvent::FocusOut:
            if (IsPopupFocus(e)) break;
            m_nFocusField = 0;
            SetField(field, GetField(field, 0));
            Notify(field);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (HandleArrow(key)) return true;  // the caret does not move
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The typed text is normalised; the key then goes on as usual.
                SetField(field, GetField(field, 0));
                Notify(field);
            }
            break;
        }
        default:
            break;
    }
    return false;
}

void BandStrip::resizeEvent(QResizeEvent* e) {
    SkinnedControl::resizeEvent(e);
    Layout();
}

void BandStrip::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !TakesMouse()) return;
    setFocus(Qt::MouseFocusReason);
    const QPoint p = e->position().toPoint();
    const int row = ThumbRow();
    const int halfW = m_nThumbW / 2;
    const int halfH = m_nThumbH / 2;
    const bool onLine = p.x() >= m_dLineX - halfW && p.x() <= m_dLineX + halfW;
    if (onLine && p.y() >= row - halfH && p.y() <= row + halfH) {
        m_nDragging = 1;
        SetField(kChangeGain, m_dValue);
        repaint();
        Notify(kChangeGain);
        setCursor(Qt::PointingHandCursor);
    } else {
        if (m_bTypeButtons) {
            for (std::size_t i = 0; i < m_aTypeRect.size(); ++i) {
                if (!m_aTypeRect[i].contains(p)) continue;
                m_nType = kTypes[i];
                Notify(kChangeType);
            }
        }
        if (onLine) {
            if (p.y() > m_dTopY - halfH && p.y() < row) {
                StepAndNotify(kChangeGain, 1);
            } else if (p.y() > row && p.y() < m_dBottomY + halfH) {
                StepAndNotify(kChangeGain, -1);
            }
        }
    }
    m_bSelected = 1;
    Invalidate();
}

void BandStrip::mouseDoubleClickEvent(QMouseEvent* e) {
    // A widget gets press, release, double click, release: the double click is the second press.
    mousePressEvent(e);
}

void BandStrip::mouseMoveEvent(QMouseEvent* e) {
    if (!TakesMouse() || m_nDragging == 0) return;
    // Truncated toward zero to a tenth; adding 0.0 turns a truncated -0.0 into 0.0.
    double v = std::trunc(YToValue(e->position().toPoint().y()) * 10.0) / 10.0 + 0.0;
    v = std::max(m_dMin, std::min(v, m_dMax));
    SetField(kChangeGain, v);
    repaint();
    Notify(kChangeGain);
}

void BandStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !TakesMouse() || m_nDragging == 0) return;
    unsetCursor();
    SetField(kChangeGain, m_dValue);
    Notify(kChangeGain);
    m_nDragging = 0;
}

void BandStrip::wheelEvent(QWheelEvent* e) {
    // Only a vertical turn is a wheel step; horizontal scrolling and the empty begin and end
    // events of a touchpad are not.
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        e->ignore();
        return;
    }
    const int field = m_nFocusField >= 1 && m_nFocusField <= 3 ? m_nFocusField - 1 : kChangeGain;
    StepAndNotify(field, delta > 0 ? 1 : -1);
    e->accept();
}

void BandStrip::keyPressEvent(QKeyEvent* e) {
    if (HandleArrow(e->key())) {
        e->accept();
        return;
    }
    SkinnedControl::keyPressEvent(e);
}

void BandStrip::focusOutEvent(QFocusEvent* e) {
    SkinnedControl::focusOutEvent(e);
    if (IsPopupFocus(e)) return;
    m_bSelected = 0;
    Invalidate();
}

}  // namespace qv
