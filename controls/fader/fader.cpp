#include "controls/fader/fader.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "controls/number_format.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

// Places on the skin sheet, in sheet pixels (left, right); every sprite spans the full height.
constexpr int kTrackSplitX = 112;
constexpr int kTrackRightNormalL = 112, kTrackRightNormalR = 170;
constexpr int kTrackRightToggleL = 172, kTrackRightToggleR = 230;
constexpr int kThumbNormalL = 260;
constexpr int kThumbHighlightL = 235;
constexpr int kThumbSpriteW = 18;
constexpr int kToggleOnL = 286, kToggleOffL = 306, kToggleSpriteW = 16;

// The value line and the controls on it, in reference pixels.
constexpr double kValueLeftX = 10;
constexpr double kValueRightX = 159;
constexpr double kValueRightToggleX = 144;
constexpr int kThumbW = 18, kThumbH = 16;
constexpr int kToggleL = 153, kToggleT = 16, kToggleSize = 15;

QRectF SheetColumn(int left, int right, int height) {
    return QRectF(left, 0, right - left, height);
}

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

Fader::Fader(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    setFocusPolicy(Qt::ClickFocus);
    UpdateGeometry();
}

void Fader::LoadSkin() {
    m_pSkin = LoadSkinPng(kSkinFader);
    Invalidate();
}

void Fader::SetValue(double x) {
    if (m_bToggleMode && x >= m_nToggleOffset) {
        m_nToggleState = m_nToggleOffset;
        m_dValue = x - m_nToggleOffset;
    } else {
        if (m_bToggleMode) m_nToggleState = 0;
        m_dValue = x;
    }
    setFocus(Qt::OtherFocusReason);
    m_bHighlight = 1;
    RepaintNow();
}

void Fader::SetText(const QString& text) {
    m_strText = text;
    RepaintNow();
}

void Fader::SetTextQuiet(const QString& text) {
    m_strText = text;
    Invalidate();
}

void Fader::SyncGeometry() {
    if (size() != m_szGeometry || m_bToggleMode != m_bGeometryToggle) UpdateGeometry();
}

void Fader::UpdateGeometry() {
    m_szGeometry = size();
    m_bGeometryToggle = m_bToggleMode;
    const int w = width();
    const int h = height();
    m_dMinX = w * kValueLeftX / kRefWidth;
    m_dMaxX = w * (m_bToggleMode ? kValueRightToggleX : kValueRightX) / kRefWidth;
    m_dTrackY = h * 49.0 / 2.0 / kRefHeight;
    m_nThumbW = kThumbW * w / kRefWidth;
    m_nThumbH = kThumbH * h / kRefHeight;
    const int left = kToggleL * w / kRefWidth;
    const int top = kToggleT * h / kRefHeight;
    m_rcToggle = QRect(left, top, kToggleSize * w / kRefWidth, kToggleSize * h / kRefHeight);
}

double Fader::Snap(double x) const {
    if (x >= m_dFineLimit) {
        x = std::round(x);
    } else {
        x = std::trunc((x + m_dFineStep / 2) / m_dFineStep) * m_dFineStep;
    }
    return std::clamp(x, m_dMin, std::max(m_dMin, m_dMax));
}

void Fader::StepUp() {
    m_dValue = Snap(m_dValue + (m_dValue >= m_dFineLimit ? 1.0 : m_dFineStep));
    MarkFaceStale();
}

void Fader::StepDown() {
    // At exactly the limit the way up is coarse and the way down fine.
    m_dValue = Snap(m_dValue - (m_dValue > m_dFineLimit ? 1.0 : m_dFineStep));
    MarkFaceStale();
}

double Fader::ValueToX(double v) const {
    const double range = m_dMax - m_dMin;
    if (range == 0) return m_dMinX;
    return m_dMinX + (v - m_dMin) * (m_dMaxX - m_dMinX) / range;
}

double Fader::XToValue(double x) const {
    const double span = m_dMaxX - m_dMinX;
    if (span == 0) return m_dMin;
    return m_dMin + (x - m_dMinX) * (m_dMax - m_dMin) / span;
}

QRect Fader::ThumbRect() {
    SyncGeometry();
    const int left = static_cast<int>(std::floor(ValueToX(m_dValue))) - m_nThumbW / 2;
    const int top = static_cast<int>(std::floor(m_dTrackY - m_nThumbH / 2));
    return QRect(left, top, m_nThumbW, m_nThumbH);
}

void Fader::Notify() {
    SendToParent(this, static_cast<std::uintptr_t>(m_nTag),
                 static_cast<std::intptr_t>(std::trunc(m_dValue)));
}

void Fader::resizeEvent(QResizeEvent* e) {
    SkinnedControl::resizeEvent(e);
    UpdateGeometry();
}

void Fader::showEvent(QShowEvent* e) {
    SkinnedControl::showEvent(e);
    Invalidate();
}

bool Fader::event(QEvent* e) {
    // The arrow keys are the fader's while it has the focus: no shortcut or focus navigation
    // of the window sees them first.
    if (e->type() == QEvent::ShortcutOverride && IsArrowKey(static_cast<QKeyEvent*>(e)->key())) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(e)->key())) {
        e->accept();
        return true;
    }
    return SkinnedControl::event(e);
}

bool Fader::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (key == Qt::Key_Left) {
                StepDown();
            } else {
                StepUp();
            }
            Notify();
            RepaintNow();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

void Fader::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !TakesMouse()) return;
    setFocus(Qt::MouseFocusReason);
    SyncGeometry();
    const QPoint pos = e->position().toPoint();
    const QRect thumb = ThumbRect();
    if (thumb.contains(pos)) {
        // The press grabs the mouse until the release, so the drag follows it anywhere.
        m_nDragging = 1;
        Notify();
        setCursor(Qt::PointingHandCursor);
    } else if (m_bToggleMode && m_rcToggle.contains(pos)) {
        m_nToggleState = m_nToggleState == 0 ? m_nToggleOffset : 0;
        Notify();
    } else if (pos.y() >= thumb.top() && pos.y() <= thumb.top() + thumb.height()) {
        // Without a toggle button the whole track right of the thumb steps up.
        const int stepUpEnd = m_bToggleMode ? m_rcToggle.left() : width();
        if (pos.x() >= thumb.left() + thumb.width() && pos.x() < stepUpEnd) {
            StepUp();
        } else if (pos.x() < thumb.left()) {
            StepDown();
        }
        Notify();
    }
    m_bHighlight = 1;
    Invalidate();
}

void Fader::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void Fader::mouseMoveEvent(QMouseEvent* e) {
    if (!m_nDragging || !TakesMouse()) return;
    SyncGeometry();
    m_dValue = Snap(XToValue(e->position().x()));
    RepaintNow();
    Notify();
}

void Fader::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_nDragging) return;
    if (TakesMouse()) {
        MarkFaceStale();
        Notify();
        update();
    }
    // A drag ends with its release even when the fader was disabled meanwhile.
    unsetCursor();
    m_nDragging = 0;
}

void Fader::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return;  // a sideways scroll
    // One step per message, however far the wheel turned.
    if (delta > 0) {
        StepUp();
    } else {
        StepDown();
    }
    Notify();
    Invalidate();
    e->accept();
}

void Fader::focusOutEvent(QFocusEvent* e) {
    SkinnedControl::focusOutEvent(e);
    m_bHighlight = 0;
    Invalidate();
}

void Fader::ComposeFace(QPainter& painter) {
    if (!m_bReady || !m_bShown) return;
    SyncGeometry();
    m_dValue = std::clamp(m_dValue, m_dMin, std::max(m_dMin, m_dMax));
    const double thumbX = std::floor(ValueToX(m_dValue) + 0.5);
    const double w = width();
    const double h = height();
    if (!m_pSkin.isNull()) {
        const int sheetH = m_pSkin.height();
        if (m_bToggleMode) {
            const int left = m_nToggleState >= 1 ? kToggleOnL : kToggleOffL;
            painter.drawImage(QRectF(m_rcToggle.left(), 0, m_rcToggle.width(), h), m_pSkin,
                              SheetColumn(left, left + kToggleSpriteW, sheetH));
        }
        const double split = w * kTrackSplitX / kRefWidth;
        painter.drawImage(QRectF(0, 0, split, h), m_pSkin, SheetColumn(0, kTrackSplitX, sheetH));
        painter.drawImage(QRectF(split, 0, w - split, h), m_pSkin,
                          m_bToggleMode
                              ? SheetColumn(kTrackRightToggleL, kTrackRightToggleR, sheetH)
                              : SheetColumn(kTrackRightNormalL, kTrackRightNormalR, sheetH));
        if (m_bActive) {
            const int left = m_bHighlight == 1 ? kThumbHighlightL : kThumbNormalL;
            painter.drawImage(QRectF(thumbX - m_nThumbW / 2.0, 0, kThumbSpriteW * w / kRefWidth, h),
                              m_pSkin, SheetColumn(left, left + kThumbSpriteW, sheetH));
        }
    }
    DrawCaption(painter);
}

void Fader::DrawCaption(QPainter& painter) {
    if (!m_strFormat.isEmpty()) m_strText = FormatNumber(m_strFormat, m_dValue);
    if (m_strText.isEmpty()) return;
    const int h = height();
    const QRectF box(1, 0, width() - 2, h - 19 * h / kRefHeight + 1);
    const int fontSize = h - 20 * h / kRefHeight - 1;
    if (fontSize <= 0) return;
    painter.setFont(MakeFont(QStringLiteral("微软雅黑"), fontSize));
    painter.setPen(QColor::fromRgba(m_crText));
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    const qsizetype colon = m_strText.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        painter.drawText(box, flags | Qt::AlignLeft, m_strText);
        return;
    }
    painter.drawText(box, flags | Qt::AlignLeft, m_strText.left(colon + 1));
    painter.drawText(box, flags | Qt::AlignRight, m_strText.mid(colon + 1));
}

}  // namespace qv
