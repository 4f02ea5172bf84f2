// QV418N: the desktop control application of the two-in, two-out audio processor.
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/fonts.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "version/version.h"

int main(int argc, char** argv) {
    // Read before Qt starts: --help, --version and a bad argument need no display.
    const std::string program = qv::ProgramName(argc > 0 ? argv[0] : "");
    const std::optional<qv::ShellArgs> args =
        qv::ParseShellArgs(std::vector<std::string>(argv, argv + argc));
    if (!args) {
        std::fputs(qv::ShellUsage(program).c_str(), stderr);
        return 2;
    }
    if (args->action == qv::ShellArgs::Action::kHelp) {
        std::fputs(qv::ShellHelp(program).c_str(), stdout);
        return 0;
    }
    if (args->action == qv::ShellArgs::Action::kVersion) {
        std::printf("%s\n", qv::VersionLine(program).c_str());
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QV418N"));
    // Wayland compositors find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QV_DESKTOP_ID));
    qv::RegisterFontSubstitutions();
    qv::MainWindow::Options options;
    options.simulator = args->simulator;
    qv::Application shell;
    return shell.InitInstance(std::move(options));
}
