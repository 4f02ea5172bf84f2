/*
 * Runs the main window as a modal dialog, unless its initialisation declines.
 */
#include "shell/application.h"

namespace qv {

int Application::InitInstance(MainWindow::Options options) {
    MainWindow dialog(std::move(options));
    if (!dialog.OnInitDialog()) return 0;
    dialog.exec();
    return 0;
}

}  // namespace qv
