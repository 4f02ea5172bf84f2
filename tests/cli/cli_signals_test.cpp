// The client interrupted by SIGINT or SIGTERM in every state of its link: it stops the link and
// exits with 128 + the signal, in time, never killed by it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "presets/preset_file.h"
#include "sim/processor_defaults.h"
#include "sim/tcp_server.h"
#include "sim/virtual_processor.h"
#include "tests/presets/temp_folder.h"

extern char** environ;

namespace qv {
namespace {

using namespace std::chrono_literals;

// Far beyond the two seconds the link takes to stop: only a client that hangs reaches it.
constexpr auto kExitLimit = 15s;

struct Case {
    const char* state;
    int signal;
    Faults faults;
    std::vector<std::string> command;
    // The client is in the state once this holds.
    std::function<bool(const VirtualProcessor&)> reached;
};

class CliSignals : public ::testing::TestWithParam<int> {
  protected:
    // Starts the client; its output goes to files of the temporary folder.
    pid_t Spawn(const std::vector<std::string>& args) {
        std::vector<std::string> all{QV_CLI_PATH, "--lang", "en", "--link",
                                     "tcp:127.0.0.1:" + std::to_string(server.Port())};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (temp.Path() + "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (temp.Path() + "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        return rc == 0 ? pid : -1;
    }

    // The client's exit status; -1 when a signal ended it; -2 when it did not end in time (it
    // is then killed).
    static int WaitForExit(pid_t pid) {
        const auto end = std::chrono::steady_clock::now() + kExitLimit;
        int raw = 0;
        while (::waitpid(pid, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &raw, 0);
                return -2;
            }
            std::this_thread::sleep_for(5ms);
        }
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    static bool WaitFor(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    test::TempFolder temp;
    VirtualProcessor sim;
    TcpServer server{sim, "127.0.0.1", 0};
};

std::vector<Case> Cases(const std::string& preset) {
    Faults silent;
    silent.silent = true;
    Faults slow;
    slow.latencyMs = 300;
    return {
        // The processor never answers the link's probe.
        {"connecting",
         SIGINT,
         silent,
         {"info"},
         [](const VirtualProcessor& s) { return s.ReceivedCount(kCmdReadParams) > 0; }},
        // Slow replies: the batches of the full read are under way.
        {"full read",
         SIGTERM,
         slow,
         {"dump"},
         [](const VirtualProcessor& s) { return s.ReceivedCount(kCmdReadParams) > 3; }},
        // The preset's writes are under way.
        {"preset load",
         SIGINT,
         slow,
         {"load-preset", preset},
         [](const VirtualProcessor& s) { return s.ReceivedCount(kCmdWriteParams) > 2; }},
        {"preset load",
         SIGTERM,
         slow,
         {"load-preset", preset},
         [](const VirtualProcessor& s) { return s.ReceivedCount(kCmdWriteParams) > 2; }},
    };
}

TEST_P(CliSignals, EndWithTheSignalsStatusInEveryState) {
    const std::string preset = temp.Path() + "Show.keb";
    {
        PresetFile file;
        file.SetModel(kSimModel);
        std::vector<std::int32_t> values(kPresetValueCount, 7);
        ASSERT_EQ(
            file.WritePresetFile(preset, PresetFile::ValueSpan(values.data(), kPresetValueCount)),
            PresetResult::kOk);
    }
    const Case c = Cases(preset).at(static_cast<std::size_t>(GetParam()));
    sim.SetFaults(c.faults);
    ASSERT_TRUE(server.Start()) << server.Error();
    const pid_t pid = Spawn(c.command);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return c.reached(sim); })) << c.state;
    ::kill(pid, c.signal);
    EXPECT_EQ(WaitForExit(pid), 128 + c.signal)
        << c.state << ": " << test::ReadText(temp.Path() + "err");
    EXPECT_NE(test::ReadText(temp.Path() + "err").find("interrupted"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(States, CliSignals, ::testing::Range(0, 4));

}  // namespace
}  // namespace qv
