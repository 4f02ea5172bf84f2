// Closing the main window in every state of the link: while connecting, during the full read,
// during a preset load, with a notice of the link thread's open, and with the processor silent.
// Every close ends the link thread (it is not abandoned: StopLink waits at most two seconds for
// it) and leaves no thread behind. The link runs at the product's timing here, so its long waits
// are really under way when the window closes.
#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/param_sync.h"
#include "presets/preset_file.h"
#include "tests/shell/shell_fixture.h"

namespace qv {
namespace {

using test::ShellFixture;
using test::WaitUntil;
using namespace std::chrono_literals;

constexpr double kProductTiming = 1.0;

// Threads of this program's own making: they carry the process's name, while Qt names the
// threads it starts (and keeps) for itself.
int ThreadCount() {
    auto name = [](const std::filesystem::path& comm) {
        std::ifstream in(comm);
        std::string text;
        std::getline(in, text);
        return text;
    };
    const std::string own = name("/proc/self/comm");
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (name(task.path() / "comm") == own) ++threads;
    }
    return threads;
}

class ClosingTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The first window of the process starts Qt's own threads for good; they are counted in.
        static bool warmedUp = false;
        if (!warmedUp) {
            Start(kLinkAsleep);
            dialog->close();
            dialog.reset();
            boxes.clear();
            warmedUp = true;
        }
        threadsBefore = ThreadCount();
    }

    bool ReachServing() {
        return WaitUntil(
            [this] { return dialog->Engine().CurrentPhase() == LinkEngine::Phase::Serving; }, 20s);
    }

    // Closes the window (answering Yes) and checks that the link thread has ended and nothing
    // of the link is left running.
    void CloseAndCheck(const char* state) {
        dialog->close();
        EXPECT_FALSE(dialog->isVisible()) << state;
        EXPECT_EQ(dialog->Engine().CurrentPhase(), LinkEngine::Phase::Stopped) << state;
        dialog.reset();
        EXPECT_TRUE(WaitUntil([this] { return ThreadCount() <= threadsBefore; }, 2s))
            << state << ": " << ThreadCount() << " threads, " << threadsBefore << " before";
    }

    int threadsBefore = 0;
};

TEST_F(ClosingTest, WhileConnecting) {
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    Start(kProductTiming);
    ASSERT_TRUE(WaitUntil([this] { return sim.ReceivedCount(kCmdReadParams) > 0; }, 10s));
    CloseAndCheck("connecting");
}

TEST_F(ClosingTest, DuringTheFullRead) {
    Faults noDump;
    noDump.ignoreDump = true;  // the read waits for a dump that never comes
    sim.SetFaults(noDump);
    Start(kProductTiming);
    ASSERT_TRUE(WaitUntil(
        [this] { return dialog->Engine().CurrentPhase() == LinkEngine::Phase::Setup; }, 10s));
    ASSERT_TRUE(WaitUntil([this] { return sim.ReceivedCount(kCmdFullDump) > 0; }, 10s));
    CloseAndCheck("full read");
}

TEST_F(ClosingTest, DuringAPresetLoad) {
    {
        PresetFile file;
        file.SetModel(kSimModel);
        std::vector<std::int32_t> values(kPresetValueCount, 9);
        ASSERT_EQ(file.SavePreset("Close", PresetFile::ValueSpan(values.data(), kPresetValueCount)),
                  PresetResult::kOk);
    }
    Start(kProductTiming);
    ASSERT_TRUE(ReachServing());
    Faults slow;
    slow.latencyMs = 300;
    sim.SetFaults(slow);
    const std::uint64_t writes = sim.ReceivedCount(kCmdWriteParams);
    dialog->Engine().RequestJob(JobRequest::LoadPreset("Close"));
    ASSERT_TRUE(WaitUntil([&] { return sim.ReceivedCount(kCmdWriteParams) > writes + 3; }, 20s));
    CloseAndCheck("preset load");
}

// The user closes the window while a notice of the link thread is open, from inside the notice's
// own modal loop: the link thread waiting for the answer gives up, and the notice, which nobody
// waits for any more, closes with the window, so the window's own loop can end.
TEST_F(ClosingTest, WithANoticeOfTheLinkOpen) {
    Start(kProductTiming);
    ASSERT_TRUE(ReachServing());
    const QString notice =
        QString::fromStdString(std::string(GetText(Txt::PleaseEnterFileName, kEnglish)));
    bool noticeShown = false;
    bool noticeOutlivedTheWindow = false;
    SetMessageBoxHook([&](QMessageBox& box) {
        if (box.text() != notice) return kAnswerYes;  // the close question
        noticeShown = true;
        QTimer::singleShot(50, dialog.get(), [this] { dialog->close(); });
        // Only a notice left open after the close is still there for this one.
        QTimer::singleShot(5000, &box, [&] {
            noticeOutlivedTheWindow = true;
            box.done(0);
        });
        box.exec();
        return kAnswerOk;
    });
    dialog->Engine().RequestJob(JobRequest::SavePreset(""));
    ASSERT_TRUE(WaitUntil([&] { return noticeShown && !dialog->isVisible(); }, 20s));
    EXPECT_FALSE(noticeOutlivedTheWindow);
    EXPECT_EQ(dialog->Engine().CurrentPhase(), LinkEngine::Phase::Stopped);
    dialog.reset();
    EXPECT_TRUE(WaitUntil([this] { return ThreadCount() <= threadsBefore; }, 2s));
}

TEST_F(ClosingTest, WithTheProcessorSilent) {
    Start(kProductTiming);
    ASSERT_TRUE(ReachServing());
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    SetParam(dialog->Link(), 41, 520);  // a write that waits for its confirmation
    const std::uint64_t frames = sim.ReceivedTotal();
    ASSERT_TRUE(WaitUntil([&] { return sim.ReceivedTotal() > frames + 5; }, 10s));
    CloseAndCheck("processor silent");
}

}  // namespace
}  // namespace qv
