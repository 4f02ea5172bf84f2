// Runs the qv418n-sim executable the way a user or a script would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/parser.h"
#include "tests/sim/tcp_client.h"

// POSIX leaves this variable for the program to declare. posix_spawn gets it below so that the
// executable runs with the environment of the test.
extern char** environ;

namespace qv {
namespace {

// FirstLine and Wait each allow this long per call, so an executable that hangs fails its test
// instead of stalling the whole run.
constexpr auto kBound = std::chrono::seconds(10);

// One run of the executable with its standard output on a pipe.
class SimProcess {
  public:
    // Starts the executable at once. When the pipe or the spawn fails, pid_ is left at -1 and
    // Started reports it. The arguments are taken by value because argv needs pointers to writable
    // characters that live until the spawn.
    explicit SimProcess(std::vector<std::string> args) {
        int out[2];
        // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 puts on its
        // standard output does not inherit the flag and stays open.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        posix_spawn_file_actions_adddup2(&actions, devnull, STDERR_FILENO);
        // The program name must go in before argv is filled: inserting moves the strings, and
        // pointers taken earlier would dangle.
        args.insert(args.begin(), QV_SIM_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns its error number, and after a failure the content of pid_ is
        // unspecified, hence the reset to -1.
        if (posix_spawn(&pid_, QV_SIM_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(devnull);
        ::close(out[1]);
        // With the parent's write end closed, the child holds the last one, so its exit shows up
        // here as end of file and FirstLine need not wait out the bound.
        out_ = out[0];
    }
    ~SimProcess() {
        // Wait sets pid_ to -1 once it has reaped the child, so only a child not yet reaped is
        // killed here. The check matters because kill takes -1 as every process it may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    bool Started() const { return pid_ > 0; }

    // The first line of standard output, within the bound.
    std::optional<std::string> FirstLine() {
        // Bytes are read one at a time so that nothing beyond the newline is consumed. A second
        // call therefore returns the next line, which the first test relies on.
        std::string line;
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            // Short waits let the loop look at the deadline again; a time-out or an interrupted
            // poll simply goes round once more.
            if (::poll(&p, 1, 100) <= 0) continue;
            char c;
            if (::read(out_, &c, 1) != 1) return std::nullopt;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return std::nullopt;
    }

    // Needs a process that has started and that Wait has not yet reaped, since pid_ is -1
    // otherwise.
    void Signal(int signal) { ::kill(pid_, signal); }

    // The exit code, or nothing when the process has not ended normally within the bound.
    std::optional<int> Wait() {
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            // WNOHANG returns 0 while the child still runs, which keeps the deadline in force.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // A death by signal gives nothing rather than a code, so the tests that expect 0
                // after SIGTERM or SIGINT prove that the executable handles the signal and exits
                // by itself.
                if (!WIFEXITED(status)) return std::nullopt;
                return WEXITSTATUS(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(SimBinary, ListensAnswersAndEndsCleanlyOnSigterm) {
    // Port 0 lets the system choose a free port, so runs side by side do not collide. The real
    // port is read from the line the executable prints.
    SimProcess sim({"--tcp", "127.0.0.1:0", "--verbose"});
    ASSERT_TRUE(sim.Started());
    const auto line = sim.FirstLine();
    ASSERT_TRUE(line.has_value());
    const std::string prefix = "listening on 127.0.0.1:";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    ASSERT_EQ(line->rfind(prefix, 0), 0U) << *line;
    const int port = std::stoi(line->substr(prefix.size()));
    ASSERT_GT(port, 0);

    test::LoopbackClient client(static_cast<std::uint16_t>(port));
    ASSERT_TRUE(client.Send(kCmdIdentify, {0}));
    const auto replies = client.ReadFrames(1);
    ASSERT_EQ(replies.size(), 1U);
    LinkContext link;
    ParseReceived(link, replies[0].data(), replies[0].size());
    EXPECT_EQ(link.reply.DeviceModel, 5000);
    EXPECT_EQ(sim.FirstLine(), "rx cmd 00: 00");  // --verbose: command and payload in hex

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(SimBinary, ModelOptionChangesTheReportedModel) {
    SimProcess sim({"--tcp", "127.0.0.1:0", "--model", "5001"});
    const auto line = sim.FirstLine();
    ASSERT_TRUE(line.has_value());
    test::LoopbackClient client(
        static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1))));
    ASSERT_TRUE(client.Send(kCmdIdentify, {0}));
    const auto replies = client.ReadFrames(1);
    ASSERT_EQ(replies.size(), 1U);
    LinkContext link;
    ParseReceived(link, replies[0].data(), replies[0].size());
    EXPECT_EQ(link.reply.DeviceModel, 5001);
    sim.Signal(SIGINT);
    EXPECT_EQ(sim.Wait(), 0);
}

// With --change-every the processor reports values it changed on its own, unasked.
TEST(SimBinary, ChangeEveryReportsValuesUnasked) {
    SimProcess sim({"--tcp", "127.0.0.1:0", "--change-every", "0.05", "--outage-changes", "2"});
    const auto line = sim.FirstLine();
    ASSERT_TRUE(line.has_value());
    test::LoopbackClient client(
        static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1))));
    const auto reports = client.ReadFrames(2);
    ASSERT_EQ(reports.size(), 2U);
    LinkContext link;
    for (const auto& frame : reports) {
        EXPECT_EQ(frame.at(2), kCmdReadParams);
        ParseReceived(link, frame.data(), frame.size());
    }
    // Two reports may concern the same slot, so only one received slot is certain.
    EXPECT_GE(link.table.CountReceived(), 1);
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
}

// Each case has to end with code 2 before the bound. An executable that accepted the options would
// go on listening, and Wait would return nothing. After the empty case each one has a --tcp
// option, so the flaw lies in its last argument.
TEST(SimBinary, BadOptionsExitWithUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},                                       // --tcp is required
        {"--tcp", "127.0.0.1:0", "--bogus"},      // unknown option
        {"--tcp", "127.0.0.1:0", "--drop", "2"},  // probability out of range
        {"--tcp", "127.0.0.1:70000"},             // no such port
        {"--tcp", "localhost:0"},                 // not an IPv4 address
        {"--tcp", "127.0.0.1:0", "--latency", "x"},
        {"--tcp", "127.0.0.1:0", "--clamp", "275:1"},  // no such slot
        {"--tcp", "127.0.0.1:0", "--clamp", "8"},
        {"--tcp", "127.0.0.1:0", "--clamp-echo", "maybe"},
        {"--tcp", "127.0.0.1:0", "--change-every", "-1"},
        {"--tcp", "127.0.0.1:0", "--outage-changes", "276"},
    };
    for (const auto& args : cases) {
        SimProcess sim(args);
        ASSERT_TRUE(sim.Started());
        EXPECT_EQ(sim.Wait(), 2) << (args.empty() ? "" : args.back());
    }
}

}  // namespace
}  // namespace qv
