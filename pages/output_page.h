#pragma once

#include "pages/page_window.h"

namespace qv {

// An output page (one per output group): equaliser, crossover and limiter. It shows the main
// window's skin under itself and covers the main page except the main page's lower right
// corner.
class OutputPage : public PageWindow {
  public:
    // `group` (0 or 1) is also the page number.
    OutputPage(QWidget* mainWindow, int group);

  protected:
    void Layout() override;
};

}  // namespace qv
