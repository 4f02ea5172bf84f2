#include "pages/output_page.h"

#include <array>

namespace qv {

namespace {

// Everything but the main page's corner, in design coordinates relative to the page.
constexpr std::array<QPoint, 9> kRegion{{{0, 0},
                                         {1209, 0},
                                         {1209, 162},
                                         {1040, 162},
                                         {1040, 358},
                                         {873, 358},
                                         {873, 592},
                                         {0, 592},
                                         {0, 0}}};

// Below this the page is too small to lay out and keeps its old layout.
constexpr double kMinScale = 0.5;

}  // namespace

OutputPage::OutputPage(QWidget* mainWindow, int group) : PageWindow(mainWindow, group) {}

void OutputPage::Layout() {
    if (Skin() == nullptr || Scale().s < kMinScale) return;
    SetDesignRegion(kRegion);
    update();
}

}  // namespace qv
