#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <span>

#include "controls/back_buffer.h"
#include "platform/ui/message.h"
#include "platform/ui/placement.h"

namespace qv {

// What the main window sees of each of its pages: the page number it reports changes with, the
// scale factors and the skin it shares with the main window, and three item operations. A page
// reports a user change by sending (WM_PAGE_ITEM_CHANGED, page number, item) to the main window,
// which reads the item's value back with GetItemValue; device values come in through
// SetItemValue. Every page paints the main window's skin under its own rectangle, so it matches
// what the main window shows around it.
class PageWindow : public MessageWindow<QWidget> {
  public:
    PageWindow(QWidget* mainWindow, int pageNumber);

    int PageNumber() const { return pageNumber_; }
    void SetPageNumber(int number) { pageNumber_ = number; }

    // Moves the page to `rect` (main-window client coordinates) with the main window's factors
    // and lays it out once, with the new factors.
    void Place(const QRect& rect, const DesignScale& scale);
    const DesignScale& Scale() const { return scale_; }

    // The main window's skin, stretched over its client area; the page lays itself out again.
    // While it is null the page neither lays out nor paints.
    void SetSkin(const BackBuffer* skin);

    // The item's current value as the processor encodes it; 0 for an item the page does not
    // have.
    virtual std::int32_t GetItemValue(int item);
    // Shows a value from the processor on the item's control, without reporting it back.
    virtual void SetItemValue(int item, std::int32_t value);
    // Sets the texts that belong to `item` in the current language.
    virtual void ApplyItemText(int item);

  protected:
    // Reports a user change of `item` to the main window (handled before this returns).
    void SendItem(int item);

    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
    void resizeEvent(QResizeEvent* e) override;
    // Copies the part of the skin under the page.
    void paintEvent(QPaintEvent* e) override;

    // Places the children for the current size and scale; called on every size change.
    virtual void Layout() = 0;
    // Shapes the page to the polygon through `points` (design coordinates relative to the page),
    // scaled with the page's factors, so that the page under it shows through elsewhere.
    void SetDesignRegion(std::span<const QPoint> points);
    // The main window's skin as last set; null until then.
    const BackBuffer* Skin() const { return skin_; }

  private:
    const BackBuffer* skin_ = nullptr;
    int pageNumber_;
    DesignScale scale_;
    // The size the page was last laid out at. A resize to it (the one Place causes, delivered at
    // once or when the page is first shown) has nothing new to lay out.
    QSize laidOutSize_;
};

}  // namespace qv
