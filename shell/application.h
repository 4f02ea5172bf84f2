#pragma once

#include <QStringList>

#include <optional>

#include "shell/main_window.h"

namespace qv {

// What the command line asks for. The program takes one option only.
struct ShellArgs {
    bool simulator = false;  // --simulator
};

// `arguments` as the application reports them, the program's path first. Nothing for anything
// but --simulator.
std::optional<ShellArgs> ParseShellArgs(const QStringList& arguments);

// The usage text for the error stream.
const char* ShellUsage();

// The application: runs the main window modally for the life of the process.
class Application {
  public:
    // Returns the exit status: 0 also when another copy was already running.
    int InitInstance(MainWindow::Options options);
};

}  // namespace qv
