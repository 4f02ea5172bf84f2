#include "pages/main_page.h"

#include <array>

#include "pages/window_messages.h"

namespace qv {

namespace {

// The corner the output pages leave free, in design coordinates relative to the page.
constexpr std::array<QPoint, 9> kRegion{{{1040, 162},
                                         {1209, 162},
                                         {1209, 358},
                                         {1209, 592},
                                         {873, 592},
                                         {873, 358},
                                         {1040, 358},
                                         {1040, 162},
                                         {1209, 162}}};

}  // namespace

MainPage::MainPage(QWidget* mainWindow) : PageWindow(mainWindow, kMainPageNumber) {}

void MainPage::Layout() {
    if (Skin() == nullptr || !Skin()->IsReady()) return;
    SetDesignRegion(kRegion);
    update();
}

}  // namespace qv
