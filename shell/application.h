#pragma once

#include "shell/main_window.h"

namespace qv {

// The application: runs the main window modally for the life of the process.
class Application {
  public:
    // Returns the exit status: 0 also when another copy was already running.
    int InitInstance(MainWindow::Options options);
};

}  // namespace qv
