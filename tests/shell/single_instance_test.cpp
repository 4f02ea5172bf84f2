/*
 * Checks that only one copy runs at a time, from three sides. One test puts several main windows
 * in this process, where the fixture's shared instance name and folder make them compete. Another
 * checks the socket path worked out from the environment, and the last starts the real executable
 * as child processes in a throwaway home.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <string>

#include "shell/single_instance.h"
#include "tests/shell/shell_fixture.h"

namespace qv {
namespace {

using test::ShellFixture;
using test::WaitUntil;

TEST_F(ShellFixture, ALaterStartTellsTheUserAndBringsTheFirstForward) {
    Start(kLinkAsleep);
    // Minimised first, so that being brought forward shows as a change the test can wait for.
    dialog->showMinimized();
    {
        test::TestDialog second(MakeOptions(kLinkAsleep));
        EXPECT_FALSE(second.OnInitDialog());
        EXPECT_EQ(second.Engine().CurrentPhase(), LinkEngine::Phase::Stopped);
    }
    // Every window built from MakeOptions reports into this one list, so a single entry also shows
    // that the first window gave no notice.
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("The Program is Running!")});
    EXPECT_TRUE(WaitUntil([&] { return !dialog->isMinimized(); }));
    // The first copy still holds the name after the second went.
    dialog.reset();
    // Destroying the first window has to free the name, or this start would be refused as well.
    test::TestDialog third(MakeOptions(kLinkAsleep));
    EXPECT_TRUE(third.OnInitDialog());
}

TEST(SingleInstanceName, IsTheUsersOwnWhereUsersShareTheFolder) {
    // A null array means the variable was unset, an empty one that it was set to nothing; the
    // restore below relies on that difference.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(SingleInstance().SocketPath(), "/run/user/4242/VL88PQsn.sock");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance().SocketPath(),
              "/tmp/VL88PQsn-" + std::to_string(::getuid()) + ".sock");
    // A folder passed in explicitly is used as given, without the user id that the /tmp fallback
    // adds.
    EXPECT_EQ(SingleInstance("VL88PQsn", "/tmp").SocketPath(), "/tmp/VL88PQsn.sock");
    if (saved.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", saved);
    }
}

// Every file under `root`, relative to it.
QStringList FilesUnder(const QString& root) {
    QStringList files;
    // Without QDir::Hidden the walk would skip .config and .local, where stray files would land.
    // Empty folders are not reported.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    return files;
}

TEST(RealProgram, SecondCopyExitsAtOnceAndNothingIsStored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("run"));
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(runtime) && QDir().mkpath(home));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const QString program = QStringLiteral(QV418N_EXE);
    const QString dataFolder = QFileInfo(program).absolutePath() + QStringLiteral("/FileData");
    // Noted before any start, because a folder already there proves nothing about this run.
    const bool hadDataFolder = QDir(dataFolder).exists();

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {QStringLiteral("--simulator")});
    ASSERT_TRUE(first.waitForStarted());
    // Also ends when the first copy dies, so an early exit fails at the next assertion instead of
    // using up the whole wait.
    ASSERT_TRUE(WaitUntil([&] {
        return QFile::exists(runtime + QStringLiteral("/VL88PQsn.sock")) ||
               first.state() != QProcess::Running;
    }));
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {QStringLiteral("--simulator")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("The Program is Running!"));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
    // Only home is searched, so a socket file that the kill leaves in the runtime folder does not
    // count.
    EXPECT_EQ(FilesUnder(home), QStringList());
    if (!hadDataFolder) {
        EXPECT_FALSE(QDir(dataFolder).exists());
    }

    QProcess unknown;
    unknown.setProcessEnvironment(env);
    unknown.start(program, {QStringLiteral("--net")});
    ASSERT_TRUE(unknown.waitForFinished(20000));
    EXPECT_EQ(unknown.exitCode(), 2);
    EXPECT_TRUE(unknown.readAllStandardError().contains("Usage: QV418N [--simulator]"));
}

}  // namespace
}  // namespace qv
