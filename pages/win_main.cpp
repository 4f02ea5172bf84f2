#include "pages/win_main.h"

#include <QPainter>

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

CWinMain::CWinMain(QWidget* mainWindow) : PageWindow(mainWindow, kMainPageNumber) {
    m_background.LoadSkin();
    m_skin = m_background.m_image;
}

void CWinMain::Layout() {
    if (!m_background.m_bReady) return;
    const QWidget* owner = parentWidget();
    if (owner != nullptr) {
        // The skin is stretched over the main window's whole client area, so the part under
        // the page matches what the main window shows around it.
        m_background.StretchDraw(m_skin, 0, 0, owner->width(), owner->height(), 0, 0,
                                 m_skin.width(), m_skin.height());
    }
    SetDesignRegion(kRegion);
    update();
}

void CWinMain::paintEvent(QPaintEvent*) {
    if (!m_background.m_bReady) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_background.m_image, QRect(pos(), size()));
}

}  // namespace qv
