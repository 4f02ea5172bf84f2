#include "controls/skin_button.h"

#include <QMouseEvent>

#include <algorithm>

#include "controls/text_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

SkinButton::SkinButton(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    setMouseTracking(true);
}

void SkinButton::LoadSkin(const BackBuffer* background, int pngId) {
    LoadSkinImage(background, LoadSkinPng(pngId));
}

void SkinButton::LoadSkinImage(const BackBuffer* background, const QImage& image) {
    m_rcRef = rect();
    m_pSkin = image;
    if (width() > 0 && !m_pSkin.isNull()) m_nFrames = m_pSkin.width() / width();
    m_bReady = true;
    SetBackground(background);
    InvalidateAll();
}

void SkinButton::SetTextStyle(double size, const QString& fontName, QRgb normalColour,
                               QRgb onColour, int flags) {
    m_fFontSize = size;
    m_strFontName = fontName;
    m_crNormal = normalColour;
    m_crOn = onColour;
    m_nTextFlags = flags;
    InvalidateAll();
}

void SkinButton::SetToggle(int toggle) {
    m_nToggle = toggle;
    m_nFrame = toggle == 2 ? 1 : 0;
    m_bPressed = false;
    Invalidate();
}

void SkinButton::SetText(const QString& text) {
    m_strText = text;
    Invalidate();
}

QRect SkinButton::HitArea() const {
    return QRect(QPoint(static_cast<int>(m_rcRef.left() * m_fScaleX),
                        static_cast<int>(m_rcRef.top() * m_fScaleY)),
                 QPoint(static_cast<int>((m_rcRef.right() + 1) * m_fScaleX) - 1,
                        static_cast<int>((m_rcRef.bottom() + 1) * m_fScaleY) - 1));
}

void SkinButton::OnBackgroundCaptured() {
    const int frames = std::max(m_nFrames, 1);
    if (!m_pSkin.isNull() && m_pSkin.width() > 0 && m_pSkin.height() > 0) {
        m_fScaleX = static_cast<double>(frames) * width() / m_pSkin.width();
        m_fScaleY = static_cast<double>(height()) / m_pSkin.height();
    } else {
        m_rcRef = rect();
        m_fScaleX = m_fScaleY = 1.0;
    }
    m_font = MakeFont(m_strFontName, m_fFontSize, m_nFontStyle);

    QRectF box(m_rcRef.left() * m_fScaleX, m_rcRef.top() * m_fScaleY,
               m_rcRef.width() * m_fScaleX - 1, m_rcRef.height() * m_fScaleY - 1);
    const QSizeF text = MeasureText(m_strText, m_font, box, m_nTextFlags);
    if (m_nTextFlags & kTextSingleLine) {
        if (m_nTextFlags & kTextMiddle) {
            box.setTop(box.top() + (box.height() - text.height()) / 2);
            box.setHeight(text.height());
        } else if (m_nTextFlags & kTextBottom) {
            box.setTop(box.bottom() - text.height());
            box.setHeight(text.height());
        }
    }
    if (m_nTextFlags & kTextCentre) {
        box.setLeft(box.left() + (box.width() - text.width()) / 2);
        box.setWidth(text.width());
    }
    m_rcText = box;
}

void SkinButton::ComposeFace(QPainter& painter) {
    if (!m_bShown) return;
    if (!m_pSkin.isNull() && m_nFrames > 0) {
        if (m_nFrame >= m_nFrames || m_nFrame < 0) m_nFrame = 0;
        const int frameW = m_pSkin.width() / m_nFrames;
        const QRect target = rect();
        painter.drawImage(target, m_pSkin, QRect(m_nFrame * frameW, 0, frameW, m_pSkin.height()));
        if (m_bHover && m_bActive && m_nFrames > m_nHoverFrame) {
            painter.drawImage(target, m_pSkin,
                              QRect(m_nHoverFrame * frameW, 0, frameW, m_pSkin.height()));
        }
    }
    m_crCurrent = m_nToggle == 2 ? m_crOn : m_crNormal;
    if (!m_strText.isEmpty()) {
        painter.setFont(m_font);
        painter.setPen(QColor::fromRgba(m_crCurrent));
        painter.drawText(m_rcText, QtTextFlags(m_nTextFlags), m_strText);
    }
}

void SkinButton::SetHover(bool hover) {
    if (hover == m_bHover && hover == m_bTracking) return;
    m_bHover = m_bTracking = hover;
    if (hover) {
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
    Invalidate();
}

void SkinButton::TrackHover(const QPoint& pos) {
    // Hover is tracked one pixel inside the client area, so that leaving is always noticed.
    const bool inside = HitArea().contains(pos) && rect().adjusted(1, 1, -1, -1).contains(pos);
    if (inside != m_bTracking) SetHover(inside);
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
    if (!m_bShown || !m_bActive || m_bPressed) return;
    TrackHover(e->position().toPoint());
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_bShown || !m_bActive || !m_bClickable) return;
    MarkFaceStale();
    if (HitArea().contains(e->position().toPoint())) {
        setCursor(Qt::PointingHandCursor);
        m_bPressed = true;
    }
    update();
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void SkinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_bShown || !m_bActive || !m_bClickable || !m_bPressed) {
        return;
    }
    if (m_nToggle == 1) {
        m_nToggle = 2;
        m_nFrame = 1;
    } else if (m_nToggle == 2) {
        m_nToggle = 1;
        m_nFrame = 0;
    }
    NotifyParent(this, static_cast<std::uintptr_t>(m_nTag), m_nTag);
    m_bPressed = false;
    m_bHover = m_bTracking = false;
    TrackHover(e->position().toPoint());
    m_crCurrent = m_nToggle == 2 ? m_crOn : m_crNormal;
    Invalidate();
}

void SkinButton::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (m_bTracking && !m_bPressed) SetHover(false);
}

void SkinButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    m_bHover = false;
    Invalidate();
}

}  // namespace qv
