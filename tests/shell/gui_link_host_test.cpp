#include "shell/gui_link_host.h"

#include <QMessageBox>

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "controls/progress_panel.h"
#include "platform/ui/message_box.h"
#include "tests/shell/shell_fixture.h"

namespace qv {
namespace {

using test::Received;
using test::WaitUntil;

// The host as the link thread uses it: every call below comes from another thread while this
// (the user-interface) thread runs its event loop, or does not.
class GuiLinkHostTest : public ::testing::Test {
  protected:
    GuiLinkHostTest() : host([this] { return stopping.load(); }), progress(&window) {
        host.Attach(&window, &progress);
        SetMessageOwner(&window);
        SetMessageBoxHook([this](QMessageBox& box) {
            ++boxes;
            lastText = box.text();
            return kAnswerYes;
        });
    }
    ~GuiLinkHostTest() override {
        SetMessageBoxHook({});
        SetMessageOwner(nullptr);
    }

    // Runs `call` on a thread of its own while the event loop runs here.
    template <class Call>
    auto OnLinkThread(Call call) {
        auto result = std::async(std::launch::async, call);
        EXPECT_TRUE(WaitUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    }

    std::atomic<bool> stopping{false};
    test::Recorder window;
    GuiLinkHost host;
    ProgressPanel progress;
    int boxes = 0;
    QString lastText;
};

TEST_F(GuiLinkHostTest, MessagesTitleBoxesAndProgressReachTheWindow) {
    window.answer = 1;
    const std::intptr_t sent = OnLinkThread([this] {
        host.PostMessage(1025, 0, 12);
        host.SetTitle("QV418N-SIM");
        return host.SendMessage(1025, 4, 0);
    });
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(window.messages, (std::vector<Received>{{1025, 0, 12}, {1025, 4, 0}}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QV418N-SIM"));

    const int answer =
        OnLinkThread([this] { return host.ShowMessage(kBoxYesNo, "Read Data Failed!", {}); });
    EXPECT_EQ(answer, kAnswerYes);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(lastText, QStringLiteral("Read Data Failed!"));

    OnLinkThread([this] {
        host.ShowProgress(275, "Read Device Data:%5.0f %%");
        host.SetProgress(137);
    });
    WaitUntil([&] { return progress.isVisible(); }, std::chrono::seconds(2));
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.Total(), 275);
    OnLinkThread([this] { host.HideProgress(); });
    WaitUntil([&] { return !progress.isVisible(); }, std::chrono::seconds(2));
    EXPECT_FALSE(progress.isVisible());
}

// A link that is being stopped gives up its waits at once, and a box it asked for before never
// appears afterwards.
TEST_F(GuiLinkHostTest, WaitsEndWhenTheLinkStopsWithoutTheWindowAnswering) {
    std::atomic<int> send{-1};
    std::atomic<int> box{-1};
    std::thread link([&] {
        send = static_cast<int>(host.SendMessage(1025, 4, 1));
        box = host.ShowMessage(kBoxOk, "Equipment model is wrong!", {});
    });
    // This thread is busy (not running its event loop) while the link stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stopping = true;
    link.join();
    EXPECT_EQ(send.load(), 0);
    EXPECT_EQ(box.load(), kAnswerCancel);
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));  // deliver what was queued
    EXPECT_EQ(boxes, 0);
}

}  // namespace
}  // namespace qv
