#pragma once

#include <QImage>

#include "controls/mem_dc.h"
#include "pages/page_window.h"

namespace qv {

// The main page: always shown under the output pages, visible in the lower right corner of the
// page area (feedback suppressor and routing). It keeps its own copy of the skin, stretched to
// the main window's client size at every layout.
class CWinMain : public PageWindow {
  public:
    explicit CWinMain(QWidget* mainWindow);

    // The page's background in main-window client coordinates; its ready flag gates layout
    // and painting.
    CMemDcClass m_background;

  private:
    QImage m_skin;  // the skin as loaded, stretched into m_background at every layout

  protected:
    void Layout() override;
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace qv
