#pragma once

#include "pages/page_window.h"

namespace qv {

// The main page: always shown under the output pages, visible in the lower right corner of the
// page area (feedback suppressor and routing). It shows the main window's skin under itself;
// the skin's ready flag gates layout.
class MainPage : public PageWindow {
  public:
    explicit MainPage(QWidget* mainWindow);

  protected:
    void Layout() override;
};

}  // namespace qv
