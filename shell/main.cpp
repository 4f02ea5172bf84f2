// QV418N: the desktop control application of the two-in, two-out audio processor.
#include <QApplication>

#include <cstdio>

#include "platform/ui/fonts.h"
#include "shell/application.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QV418N"));
    const std::optional<qv::ShellArgs> args = qv::ParseShellArgs(QApplication::arguments());
    if (!args) {
        std::fputs(qv::ShellUsage(), stderr);
        return 2;
    }
    qv::RegisterFontSubstitutions();
    qv::MainWindow::Options options;
    options.simulator = args->simulator;
    qv::Application shell;
    return shell.InitInstance(std::move(options));
}
