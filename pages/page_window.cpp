/*
 * Gives pages their common base: geometry and scale from the main window, a background cut from
 * its skin, and change reports sent to it. Place, SetSkin and a resize to a new size each end in
 * the derived page's Layout. The item operations do nothing here until a page overrides them.
 */
#include "pages/page_window.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>

#include "pages/window_messages.h"

namespace qv {

PageWindow::PageWindow(QWidget* mainWindow, int pageNumber)
    : MessageWindow<QWidget>(mainWindow), pageNumber_(pageNumber) {
    // The page paints its whole rectangle from the skin: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageWindow::Place(const QRect& rect, const DesignScale& scale) {
    scale_ = scale;
    // Set before setGeometry, so the resize event that causes finds its size already known and
    // skips a second Layout.
    laidOutSize_ = rect.size();
    setGeometry(rect);
    Layout();
}

void PageWindow::SetSkin(const BackBuffer* skin) {
    // Only the pointer is kept, so the buffer must outlive its use here.
    skin_ = skin;
    Layout();
}

std::int32_t PageWindow::GetItemValue(int) {
    return 0;
}

void PageWindow::SetItemValue(int, std::int32_t) {}

void PageWindow::ApplyItemText(int) {}

void PageWindow::SendItem(int item) {
    SendMessage(parent(), WM_PAGE_ITEM_CHANGED, static_cast<std::uintptr_t>(pageNumber_), item);
}

std::intptr_t PageWindow::OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) {
    return 0;
}

void PageWindow::resizeEvent(QResizeEvent* e) {
    MessageWindow<QWidget>::resizeEvent(e);
    if (e->size() == laidOutSize_) return;
    laidOutSize_ = e->size();
    Layout();
}

void PageWindow::paintEvent(QPaintEvent*) {
    if (skin_ == nullptr || skin_->Image().isNull()) return;
    QPainter painter(this);
    // The skin is in the main window's client coordinates, where the page sits at pos().
    painter.drawImage(QPoint(0, 0), skin_->Image(), QRect(pos(), size()));
}

void PageWindow::SetDesignRegion(std::span<const QPoint> points) {
    QPolygon polygon;
    for (const QPoint& p : points) {
        // The casts drop the fraction: x 873 at scale 1.5 is 1309.5 and becomes 1309.
        polygon << QPoint(static_cast<int>(p.x() * scale_.x), static_cast<int>(p.y() * scale_.y));
    }
    setMask(QRegion(polygon));
}

}  // namespace qv
