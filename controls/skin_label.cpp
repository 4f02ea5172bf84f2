#include "controls/skin_label.h"

#include "controls/text_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"

namespace qv {

SkinLabel::SkinLabel(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
}

void SkinLabel::SetText(const QString& text) {
    m_strText = text;
    MarkFaceStale();
    if (isVisible()) repaint();
    update();
}

void SkinLabel::SetTextStyle(int size, const QString& fontName, QRgb colour, int flags) {
    m_fFontSize = size;
    m_strFontName = fontName;
    m_crText = colour;
    m_nTextFlags = flags;
    Invalidate();
}

void SkinLabel::ComposeFace(QPainter& painter) {
    if (m_nDecorate != 1) return;
    const QRect client = rect();
    if (qAlpha(m_crFill) != 0) painter.fillRect(client, QColor::fromRgba(m_crFill));
    if (m_pImage != nullptr && !m_pImage->isNull() && m_fFrameW > 0 && m_fFrameH > 0) {
        painter.drawImage(QRectF(client), *m_pImage,
                          QRectF(m_nFrame * m_fFrameW, 0, m_fFrameW, m_fFrameH));
    }
    if (m_strText.isEmpty()) return;
    const QFont font = MakeFont(m_strFontName, m_fFontSize, m_nFontStyle);
    QRectF box(0, 0, width() - 1, height() - 1);
    const QSizeF text = MeasureText(m_strText, font, box, m_nTextFlags);
    // Overflowing text grows the box around its centre, so it stays centred on the label.
    if (text.width() > box.width()) {
        box.adjust(-(text.width() - box.width()) / 2, 0, (text.width() - box.width()) / 2, 0);
    }
    if (text.height() > box.height()) {
        box.adjust(0, -(text.height() - box.height()) / 2, 0, (text.height() - box.height()) / 2);
    }
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(m_crText));
    painter.drawText(box, QtTextFlags(m_nTextFlags), m_strText);
}

void SkinLabel::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    Invalidate();
}

}  // namespace qv
