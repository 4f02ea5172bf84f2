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

#include "assets/skin_colours.h"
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
    thumbNormal_ = SkinRect(skin::kBandThumb);
    thumbSelected_ = SkinRect(skin::kBandThumbSelected);
}

BandStrip::~BandStrip() {
    // The fields outlive this part of the object; their last focus change must not reach it.
    for (QLineEdit* edit : edits_) {
        if (edit != nullptr) edit->removeEventFilter(this);
    }
}

void BandStrip::Init(const BackBuffer* background) {
    skin_ = LoadSkinPng(kSkinBand);
    SetBackground(background);
    ready_ = true;
    thumbNormal_ = SkinRect(skin::kBandThumb);
    thumbSelected_ = SkinRect(skin::kBandThumbSelected);
    // Laid out at once rather than on a queued size message, so that values the owner sets
    // right after Init are not overwritten by the fields' first presets.
    Layout();
}

void BandStrip::SetTag(int tag) {
    tag_ = tag;
    Invalidate();
}

void BandStrip::SetType(int type) {
    type_ = type;
    Invalidate();
}

void BandStrip::SetSelected(bool selected) {
    selected_ = selected;
    Invalidate();
}

void BandStrip::SetShown(bool shown) {
    shown_ = shown;
    Invalidate();
}

void BandStrip::SetActive(bool active) {
    active_ = active;
}

void BandStrip::SetTypeLetters(bool on) {
    typeLetters_ = on;
    Invalidate();
}

void BandStrip::MakeFields() {
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        SetControlId(edit, kFieldIds[i]);
        // The fields are no tab stops: they take the focus from a click (or from the owner).
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setValidator(new UpperCaseValidator(edit));
        QPalette palette = edit->palette();
        palette.setBrush(QPalette::Base, fieldBrush_);
        palette.setColor(QPalette::Text, kFieldText);
        edit->setPalette(palette);
        edit->setFont(MakeFont(kFieldFamily, 14));  // provisional; Layout sizes it
        edit->installEventFilter(this);
        edit->show();
        edits_[i] = edit;
    }
    fieldsMade_ = true;
    SetField(kChangeGain, 0);
    SetField(kChangeFrequency, 1000);
    SetField(kChangeQ, 0.4);
}

void BandStrip::Layout() {
    if (!ready_) return;
    if (!fieldsMade_) MakeFields();
    scaleX_ = static_cast<double>(width()) / kRefWidth;
    scaleY_ = static_cast<double>(height()) / kRefHeight;
    const auto scaled = [this](const Region& r) {
        const QPoint topLeft(static_cast<int>(r.left * scaleX_), static_cast<int>(r.top * scaleY_));
        const QPoint end(static_cast<int>(r.right * scaleX_), static_cast<int>(r.bottom * scaleY_));
        return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
    };
    for (std::size_t i = 0; i < kFieldRefs.size(); ++i) {
        fieldRects_[i] = scaled(kFieldRefs[i]);
        edits_[i]->setGeometry(fieldRects_[i]);
    }
    fieldFont_ = MakeFont(kFieldFamily, fieldRects_[0].height());
    for (QLineEdit* edit : edits_) edit->setFont(fieldFont_);

    bottomY_ = skin::kBandSliderBottom * scaleY_;
    topY_ = skin::kBandSliderTop * scaleY_;
    lineX_ = skin::kBandSliderX * scaleX_;
    thumbW_ = static_cast<int>(skin::kBandThumb.width() * scaleX_);
    thumbH_ = static_cast<int>(skin::kBandThumb.height() * scaleY_);
    for (std::size_t i = 0; i < typeRects_.size(); ++i) {
        const int top = kTypeColumnRef.top + skin::kBandTypeLetterTops[i];
        typeRects_[i] = scaled(Region{kTypeColumnRef.left, top, kTypeColumnRef.right,
                                      top + skin::kBandTypeLetterHeight});
    }
    InvalidateAll();
}

QString BandStrip::FormatField(int i, double value) const {
    if (i < 0 || i >= 3) return {};
    const auto at = static_cast<std::size_t>(i);
    return QString::fromStdString(FormatBandField(i, value, digits_[at], charModes_[at]));
}

void BandStrip::SetField(int i, double value) {
    if (i < 0 || i >= 3) return;
    const auto at = static_cast<std::size_t>(i);
    fieldTexts_[at] = FormatField(i, value);
    if (edits_[at] != nullptr) edits_[at]->setText(fieldTexts_[at]);
    if (i == kChangeGain) gain_ = value;
    Invalidate();
}

QString BandStrip::FieldText(int i) const {
    if (i < 0 || i >= 3) return {};
    return fieldTexts_[static_cast<std::size_t>(i)];
}

QLineEdit* BandStrip::FieldEdit(int i) const {
    if (i < 0 || i >= 3) return nullptr;
    return edits_[static_cast<std::size_t>(i)];
}

QRect BandStrip::TypeLetterArea(int i) const {
    if (i < 0 || i >= 3) return {};
    return typeRects_[static_cast<std::size_t>(i)];
}

double BandStrip::GetField(int i, int step) const {
    if (i < 0 || i >= 3) return 0.0;
    const auto at = static_cast<std::size_t>(i);
    // Before Init there is no field yet: its text is the one last set.
    const QString text = edits_[at] != nullptr ? edits_[at]->text() : fieldTexts_[at];
    return StepField(i, step, ReadLeadingNumber(text));
}

double BandStrip::StepField(int i, int step, double x) const {
    switch (i) {
        case kChangeGain: {
            double v = x;
            if (step > 0) {
                v += gainStep_;
            } else if (step < 0) {
                v -= gainStep_;
            }
            // max/min rather than std::clamp: no undefined behaviour for an odd range, and a
            // value that is not a number ends at the minimum.
            return std::max(min_, std::min(v, max_));
        }
        case kChangeFrequency:
            return StepInTable(FirstOf(FreqTable, freqCount_), step, x);
        case kChangeQ:
            return StepInTable(FirstOf(QTable, qCount_), step, x);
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
    const double range = max_ - min_;
    if (range == 0.0) return bottomY_;
    return bottomY_ - (v - min_) * (bottomY_ - topY_) / range;
}

double BandStrip::YToValue(double y) const {
    const double span = bottomY_ - topY_;
    if (span == 0.0) return min_;
    return min_ + (bottomY_ - y) * (max_ - min_) / span;
}

int BandStrip::ThumbRow() const {
    // The clamped gain keeps the row on the slider whatever was stored.
    const double v = std::max(min_, std::min(gain_, max_));
    return static_cast<int>(std::floor(ValueToY(v)));
}

void BandStrip::ComposeFace(QPainter& painter) {
    if (!shown_) return;
    const double w = width();
    const auto scaled = [this](const Region& r) {
        return QRectF(r.left * scaleX_, r.top * scaleY_, r.width() * scaleX_, r.height() * scaleY_);
    };
    if (!skin_.isNull()) painter.drawImage(QRectF(rect()), skin_, SkinRect(skin::kBandPanel));

    painter.setFont(MakeFont(QStringLiteral("Arial"), std::floor(12.0 * w / kRefWidth), kFontBold));
    painter.setPen(QColor::fromRgba(selected_ ? skin::kBandNumberSelected : skin::kBandNumber));
    painter.drawText(scaled(skin::kBandNumberBox),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::number(tag_ + 1));

    if (typeLetters_ && !skin_.isNull()) {
        const auto found = std::find(kTypes.begin(), kTypes.end(), type_);
        const std::size_t column = found == kTypes.end() ? 0 : found - kTypes.begin();
        painter.drawImage(scaled(kTypeColumnRef), skin_, SkinRect(kTypeColumnSprites[column]));
    }

    gain_ = std::max(min_, std::min(gain_, max_));
    if (!skin_.isNull()) {
        const double x = lineX_ - thumbW_ / 2 + 1;
        const double y = std::floor(ValueToY(gain_) + 0.5) - thumbH_ / 2;
        const QRectF thumb(x, y, skin::kBandThumb.width() * scaleX_,
                           skin::kBandThumb.height() * scaleY_);
        painter.drawImage(thumb, skin_, selected_ ? thumbSelected_ : thumbNormal_);
    }

    // The fields cover these places on screen; drawn here, the face is complete for DrawInto.
    painter.setFont(fieldFont_);
    painter.setPen(kFieldText);
    for (std::size_t i = 0; i < fieldRects_.size(); ++i) {
        painter.fillRect(fieldRects_[i], fieldBrush_);
        painter.drawText(QRectF(fieldRects_[i]),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         fieldTexts_[i]);
    }
}

void BandStrip::Notify(int change) {
    SendToParent(this, static_cast<std::uintptr_t>(tag_), change);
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
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        if (edits_[i] != nullptr && edits_[i] == watched) return static_cast<int>(i);
    }
    return -1;
}

bool BandStrip::eventFilter(QObject* watched, QEvent* e) {
    const int field = FieldOf(watched);
    if (field < 0) return SkinnedControl::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::FocusIn:
            if (IsPopupFocus(e)) break;
            focusedField_ = field;
            Invalidate();
            break;
        case QEvent::FocusOut:
            if (IsPopupFocus(e)) break;
            focusedField_ = -1;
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
    const int halfW = thumbW_ / 2;
    const int halfH = thumbH_ / 2;
    const bool onLine = p.x() >= lineX_ - halfW && p.x() <= lineX_ + halfW;
    if (onLine && p.y() >= row - halfH && p.y() <= row + halfH) {
        dragging_ = true;
        SetField(kChangeGain, gain_);
        repaint();
        Notify(kChangeGain);
        setCursor(Qt::PointingHandCursor);
    } else {
        if (typeLetters_) {
            for (std::size_t i = 0; i < typeRects_.size(); ++i) {
                if (!typeRects_[i].contains(p)) continue;
                type_ = kTypes[i];
                Notify(kChangeType);
            }
        }
        if (onLine) {
            if (p.y() > topY_ - halfH && p.y() < row) {
                StepAndNotify(kChangeGain, 1);
            } else if (p.y() > row && p.y() < bottomY_ + halfH) {
                StepAndNotify(kChangeGain, -1);
            }
        }
    }
    selected_ = true;
    Invalidate();
}

void BandStrip::mouseDoubleClickEvent(QMouseEvent* e) {
    // A widget gets press, release, double click, release: the double click is the second press.
    mousePressEvent(e);
}

void BandStrip::mouseMoveEvent(QMouseEvent* e) {
    if (!TakesMouse() || !dragging_) return;
    // Truncated toward zero to a tenth; adding 0.0 turns a truncated -0.0 into 0.0.
    double v = std::trunc(YToValue(e->position().toPoint().y()) * 10.0) / 10.0 + 0.0;
    v = std::max(min_, std::min(v, max_));
    SetField(kChangeGain, v);
    repaint();
    Notify(kChangeGain);
}

void BandStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !TakesMouse() || !dragging_) return;
    unsetCursor();
    SetField(kChangeGain, gain_);
    Notify(kChangeGain);
    dragging_ = false;
}

void BandStrip::wheelEvent(QWheelEvent* e) {
    // Only a vertical turn is a wheel step; horizontal scrolling and the empty begin and end
    // events of a touchpad are not.
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        e->ignore();
        return;
    }
    const int field = focusedField_ >= 0 ? focusedField_ : kChangeGain;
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
    selected_ = false;
    Invalidate();
}

}  // namespace qv
