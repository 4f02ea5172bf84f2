#include "pages/page_window.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>

#include "pages/window_messages.h"

namespace qv {

PageWindow::PageWindow(QWidget* mainWindow, int pageNumber)
    : MessageWindow<QWidget>(mainWindow), m_nPageNumber(pageNumber) {
    // The page paints its whole rectangle from the skin: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageWindow::Place(const QRect& rect, const DesignScale& scale) {
    m_scale = scale;
    m_laidOutSize = rect.size();
    setGeometry(rect);
    Layout();
}

void PageWindow::SetSkin(const BackBuffer* skin) {
    m_pSkin = skin;
    Layout();
}

std::int32_t PageWindow::GetItemValue(int) {
    return 0;
}

void PageWindow::SetItemValue(int, std::int32_t) {}

void PageWindow::ApplyItemText(int) {}

void PageWindow::SendItem(int item) {
    SendMessage(parent(), WM_PAGE_ITEM_CHANGED, static_cast<std::uintptr_t>(m_nPageNumber), item);
}

std::intptr_t PageWindow::OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) {
    return 0;
}

void PageWindow::resizeEvent(QResizeEvent* e) {
    MessageWindow<QWidget>::resizeEvent(e);
    if (e->size() == m_laidOutSize) return;
    m_laidOutSize = e->size();
    Layout();
}

void PageWindow::paintEvent(QPaintEvent*) {
    if (m_pSkin == nullptr || m_pSkin->Image().isNull()) return;
    QPainter painter(this);
    // The skin is in the main window's client coordinates, where the page sits at pos().
    painter.drawImage(QPoint(0, 0), m_pSkin->Image(), QRect(pos(), size()));
}

void PageWindow::SetDesignRegion(std::span<const QPoint> points) {
    QPolygon polygon;
    for (const QPoint& p : points) {
        polygon << QPoint(static_cast<int>(p.x() * m_scale.x), static_cast<int>(p.y() * m_scale.y));
    }
    setMask(QRegion(polygon));
}

}  // namespace qv
