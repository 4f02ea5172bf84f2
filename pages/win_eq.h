#pragma once

#include "controls/mem_dc.h"
#include "pages/page_window.h"

namespace qv {

// An output page (one per output group): equaliser, crossover and limiter. It shows the main
// window's skin under itself and covers the main page except the main page's lower right
// corner.
class CWin_EQ : public PageWindow {
  public:
    // `group` (0 or 1) is also the page number.
    CWin_EQ(QWidget* mainWindow, int group);

    // The main window's skin in its client coordinates; while it is null the page neither lays
    // out nor paints.
    void SetSkin(const CMemDcClass* skin);
    const CMemDcClass* m_pSkin = nullptr;

  protected:
    void Layout() override;
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace qv
