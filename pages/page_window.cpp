#include "pages/page_window.h"

#include <QPolygon>
#include <QRegion>

#include "pages/window_messages.h"

namespace qv {

PageWindow::PageWindow(QWidget* mainWindow, int pageNumber)
    : MessageWindow<QWidget>(mainWindow), m_nPageNumber(pageNumber) {
    // The page paints its whole rectangle from the skin: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageWindow::SetScale(const DesignScale& scale) {
    m_scale = scale;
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
    Layout();
}

void PageWindow::SetDesignRegion(std::span<const QPoint> points) {
    QPolygon polygon;
    for (const QPoint& p : points) {
        polygon << QPoint(static_cast<int>(p.x() * m_scale.x), static_cast<int>(p.y() * m_scale.y));
    }
    setMask(QRegion(polygon));
}

}  // namespace qv
