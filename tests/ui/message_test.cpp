#include "platform/ui/message.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

using test::Flush;
using test::Received;
using test::Recorder;

TEST(MessageTest, PostedMessagesArriveInOrderOnlyWhenTheLoopRuns) {
    Recorder window;
    EXPECT_TRUE(PostMessage(&window, 5134, 0, 3));
    EXPECT_TRUE(PostMessage(&window, 22624, 1, -2));
    EXPECT_TRUE(window.messages.empty());
    Flush();
    EXPECT_EQ(window.messages, (std::vector<Received>{{5134, 0, 3}, {22624, 1, -2}}));
    EXPECT_FALSE(PostMessage(nullptr, 1, 0, 0));
}

TEST(MessageTest, SendOnTheSameThreadAnswersAtOnce) {
    Recorder window;
    window.answer = 42;
    EXPECT_EQ(SendMessage(&window, 22524, 5, 7), 42);
    EXPECT_EQ(window.messages, (std::vector<Received>{{22524, 5, 7}}));
}

// Runs the UI thread's loop until `done` (bounded, so a broken wait fails instead of hanging).
void PumpUntil(const std::atomic<bool>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

TEST(MessageTest, SendFromAnotherThreadWaitsForTheAnswerOfTheUiThread) {
    Recorder window;
    window.answer = 9;
    std::atomic<bool> done{false};
    std::intptr_t answer = 0;
    std::thread worker([&] {
        answer = SendMessage(&window, 1025, 4, 1, [] { return false; });
        done = true;
    });
    PumpUntil(done);
    worker.join();
    EXPECT_EQ(answer, 9);
    EXPECT_EQ(window.messages, (std::vector<Received>{{1025, 4, 1}}));
}

TEST(MessageTest, BlockedSendGivesUpWhenTheSenderIsStopping) {
    // The UI thread is busy (as when it waits for the link thread to end): the sender must not
    // hang once its stop flag is raised.
    Recorder window;
    std::atomic<bool> stopping{false};
    std::atomic<bool> done{false};
    std::intptr_t answer = -1;
    std::thread worker([&] {
        answer = SendMessage(&window, 1025, 0, 0, [&] { return stopping.load(); });
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done);
    stopping = true;
    worker.join();
    EXPECT_EQ(answer, 0);
    Flush();  // the message still arrives later; nobody waits for it any more
    EXPECT_EQ(window.messages.size(), 1u);
}

TEST(MessageTest, SendToAWindowDestroyedBeforeHandlingReturnsZero) {
    auto* window = new Recorder;
    std::atomic<bool> queued{false};
    std::intptr_t answer = -1;
    std::thread worker([&] {
        // The wait asks its stop flag only once the message is queued; this flag never stops
        // it, so only the answer ends the wait.
        answer = SendMessage(window, 1025, 0, 0, [&] {
            queued = true;
            return false;
        });
    });
    // However late the sender runs on a busy machine, the window goes only after the message.
    while (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    delete window;  // the queued message dies with its receiver
    worker.join();
    EXPECT_EQ(answer, 0);
}

TEST(MessageTest, ControlsReportToTheirParentUnderTheirOwnIdentifier) {
    Recorder parent;
    QObject control(&parent);
    SetControlId(&control, 16124);
    EXPECT_EQ(ControlId(&control), 16124u);
    NotifyParent(&control, 2, 2);
    parent.answer = 1;
    EXPECT_EQ(SendToParent(&control, 3, 4), 1);
    Flush();
    EXPECT_EQ(parent.messages, (std::vector<Received>{{16124, 3, 4}, {16124, 2, 2}}));
}

TEST(MessageTest, TimersArriveAsTimerMessagesUntilKilled) {
    Recorder window;
    window.SetTimer(7, 1);
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    window.KillTimer(7);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.front(), (Received{WM_TIMER, 7, 0}));
    const auto count = window.messages.size();
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(window.messages.size(), count);
}

}  // namespace
}  // namespace qv
