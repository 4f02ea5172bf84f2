#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

#include "version/version.h"

namespace qv {
namespace {

// Help, version and a bad argument are answered before Qt starts: the program is run where no
// display can be opened, so reaching Qt would end it with Qt's own failure instead.
TEST(RealProgram, AnswersHelpVersionAndBadArgumentsWithoutADisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The version and the day of the build stamp the About line shows.
    const std::string version = "QV418N " QV_VERSION " (built " + std::string(BuildDate()) + ")\n";
    const struct {
        const char* argument;
        int status;
        const char* out;  // what standard output contains
        const char* err;  // what standard error contains
    } cases[] = {
        {"--help", 0, "Usage: QV418N [--simulator]\nThe control and tuning program", ""},
        {"--version", 0, version.c_str(), ""},
        {"--bogus", 2, "", "Usage: QV418N [--simulator]"},
    };
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QV418N_EXE), {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitForFinished(20000)) << c.argument;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(program.exitCode(), c.status) << c.argument;
        const QByteArray out = program.readAllStandardOutput();
        EXPECT_TRUE(out.contains(c.out)) << c.argument << ": " << out.toStdString();
        EXPECT_TRUE(program.readAllStandardError().contains(c.err)) << c.argument;
    }
}

}  // namespace
}  // namespace qv
