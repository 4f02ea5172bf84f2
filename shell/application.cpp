#include "shell/application.h"

namespace qv {

std::optional<ShellArgs> ParseShellArgs(const QStringList& arguments) {
    ShellArgs args;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--simulator")) return std::nullopt;
        args.simulator = true;
    }
    return args;
}

const char* ShellUsage() {
    return "usage: QV418N [--simulator]\n"
           "  --simulator  link this run to the built-in virtual processor (nothing is stored)\n";
}

int Application::InitInstance(MainWindow::Options options) {
    MainWindow dialog(std::move(options));
    if (!dialog.OnInitDialog()) return 0;
    dialog.exec();
    return 0;
}

}  // namespace qv
