#pragma once

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <span>

#include "platform/ui/message.h"
#include "platform/ui/placement.h"

namespace qv {

// What the main window sees of each of its pages: the page number it reports changes with, the
// scale factors it shares with the main window, and three item operations. A page reports a
// user change by sending (WM_PAGE_ITEM_CHANGED, page number, item) to the main window, which
// reads the item's value back with GetItemValue; device values come in through SetItemValue.
class PageWindow : public MessageWindow<QWidget> {
  public:
    PageWindow(QWidget* mainWindow, int pageNumber);

    int PageNumber() const { return m_nPageNumber; }
    void SetPageNumber(int number) { m_nPageNumber = number; }

    // The main window's factors; the page lays itself out again with them.
    void SetScale(const DesignScale& scale);
    const DesignScale& Scale() const { return m_scale; }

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

    // Places the children for the current size and scale; called on every size change.
    virtual void Layout() = 0;
    // Shapes the page to the polygon through `points` (design coordinates relative to the page),
    // scaled with the page's factors, so that the page under it shows through elsewhere.
    void SetDesignRegion(std::span<const QPoint> points);

    int m_nPageNumber;
    DesignScale m_scale;
};

}  // namespace qv
