#include "controls/skin_combo_box.h"

#include <QAbstractItemView>
#include <QMouseEvent>

#include <array>
#include <cmath>

#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

namespace {

const std::array<SkinComboBox::Style, 6> kStyles = {{
    {70, 15, QRect(QPoint(0, 0), QPoint(59, 14))},
    {169, 19, QRect(QPoint(4, 1), QPoint(150, 17))},
    {100, 22, QRect(QPoint(6, 1), QPoint(79, 19))},
    {109, 24, QRect(QPoint(6, 1), QPoint(85, 22))},
    {80, 20, QRect(QPoint(2, 0), QPoint(65, 19))},
    {100, 19, QRect(QPoint(1, 0), QPoint(79, 18))},
}};

}  // namespace

const SkinComboBox::Style& SkinComboBox::StyleOf(int style) {
    return kStyles[style >= 0 && style < static_cast<int>(kStyles.size()) ? style : 0];
}

SkinComboBox::SkinComboBox(QWidget* parent, std::uint32_t id) : SkinnedControl(parent) {
    SetControlId(this, id);
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_nCurSel = ValidIndex(index);
        m_strCurText = itemText(m_nCurSel);
        Invalidate();
        NotifyParent(this, static_cast<std::uintptr_t>(m_nTag), m_nTag);
    });
}

void SkinComboBox::Setup(const BackBuffer* background) {
    m_pSkin = LoadSkinPng(kSkinComboBox);
    SetBackground(background);
    m_bReady = true;
    m_nStyle = 4;
    InvalidateAll();
}

void SkinComboBox::SetCurSel(int index) {
    m_nCurSel = ValidIndex(index);
    Invalidate();
}

void SkinComboBox::SelectByText(const QString& text) {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text) {
            m_strCurText = itemText(i);
            m_nCurSel = i;
            break;
        }
    }
    Invalidate();
}

void SkinComboBox::OnBackgroundCaptured() {
    const Style& style = StyleOf(m_nStyle);
    m_dScale = static_cast<double>(width()) / style.frameWidth;
    const QRect& box = style.textBox;
    m_rcText = QRect(
        QPoint(static_cast<int>(box.left() * m_dScale), static_cast<int>(box.top() * m_dScale)),
        QPoint(static_cast<int>((box.right() + 1) * m_dScale) - 1,
               static_cast<int>((box.bottom() + 1) * m_dScale) - 1));
    const int listHeight = static_cast<int>(std::floor(m_nFontHeight * m_dScale + 0.5));
    m_fontList = MakeFont(m_strFontName, listHeight);
    m_fontFace = MakeFont(m_strFontName, static_cast<int>(1.2 * listHeight));
    if (font() != m_fontList) setFont(m_fontList);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Text, QColor::fromRgb(m_crListText));
    view()->setPalette(palette);
}

void SkinComboBox::ComposeFace(QPainter& painter) {
    if (!m_bReady || !m_bShown) return;
    if (!m_pSkin.isNull()) {
        const int frame = m_bFocusFace >= 1 ? 1 : 0;
        const int frameW = m_pSkin.width() / 2;
        painter.drawImage(QRectF(0, 0, frameW * m_dScale, m_pSkin.height() * m_dScale), m_pSkin,
                          QRectF(frame * frameW, 0, frameW, m_pSkin.height()));
    }
    m_nCurSel = ValidIndex(m_nCurSel);
    m_strCurText = count() > 0 ? itemText(m_nCurSel) : QString();
    painter.setFont(m_fontFace);
    painter.setPen(QColor::fromRgb(m_crText));
    painter.drawText(m_rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_strCurText);
}

void SkinComboBox::showPopup() {
    if (!Opens()) return;
    QComboBox::showPopup();
}

void SkinComboBox::mousePressEvent(QMouseEvent* e) {
    if (!Opens()) {
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void SkinComboBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!Opens()) {
        e->accept();
        return;
    }
    QComboBox::mouseDoubleClickEvent(e);
}

void SkinComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    m_bFocusFace = 1;
    Invalidate();
}

void SkinComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    m_bFocusFace = 0;
    Invalidate();
}

void SkinComboBox::changeEvent(QEvent* e) {
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        m_bEnabled = isEnabled();
        if (m_bReady) Invalidate();
    }
}

void SkinComboBox::showEvent(QShowEvent* e) {
    QComboBox::showEvent(e);
    m_bShown = true;
    if (m_bReady) Invalidate();
}

void SkinComboBox::hideEvent(QHideEvent* e) {
    QComboBox::hideEvent(e);
    m_bShown = false;
    if (m_bReady) Invalidate();
}

}  // namespace qv
