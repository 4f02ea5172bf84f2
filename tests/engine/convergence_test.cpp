// What the pages show is what the processor holds: every way the table could part from the
// processor without a word, each driven through the real engine and the virtual processor.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "link/param_sync.h"
#include "link/parser.h"
#include "tests/engine/engine_fixture.h"
#include "text/notice_texts.h"
#include "text/text_table.h"

namespace qv {
namespace {

using test::EngineTest;
using test::Eventually;
using namespace std::chrono_literals;

class Convergence : public EngineTest {
  protected:

    // Frames carrying reply `command` with a group for `slot` (index first, two bytes each).
    static bool Carries(const std::uint8_t* frame, std::size_t n, std::uint8_t command, int slot,
                        std::size_t groupBytes) {
        if (n < kFrameOverhead || frame[2] != command) return false;
        for (std::size_t at = 3; at + groupBytes + 2 <= n; at += groupBytes) {
            if (static_cast<int>(GetBigEndian16(&frame[at])) == slot) return true;
        }
        return false;
    }
};

// At half the product's timing, so the replies may take as long as a slow processor's.
class SlowConvergence : public EngineTest {
  protected:
    SlowConvergence() : EngineTest(0.5) {}
};

// The user goes A, B and back to A while the echoes take longer than the write waits: A's late
// echo must not end the write of the second A, or the processor keeps B.
TEST_F(SlowConvergence, ALateEchoOfAnOlderValueDoesNotEndTheNewerWrite) {
    constexpr int kSlot = 45;
    constexpr std::uint16_t kA = 300;
    constexpr std::uint16_t kB = 301;
    StartAndServe();
    Faults slow;
    slow.latencyMs = 150;
    sim.SetFaults(slow);
    SetParam(link, kSlot, kA);
    ASSERT_TRUE(Eventually([&] { return sim.Value(kSlot) == kA; }));
    SetParam(link, kSlot, kB);
    ASSERT_TRUE(Eventually([&] { return sim.Value(kSlot) == kB; }));
    // The user returns to A before A's echo is back; the link holds still after the pass in
    // progress (whose write went out already) until both echoes are back.
    engine.SetUserOffline(true);
    SetParam(link, kSlot, kA);
    ASSERT_TRUE(Eventually([&] { return engine.InUserPause(); }));
    std::this_thread::sleep_for(400ms);
    engine.SetUserOffline(false);
    ASSERT_TRUE(Eventually([&] { return AllWritten() && sim.Value(kSlot) == kA; }))
        << "the processor holds " << sim.Value(kSlot);
    EXPECT_EQ(link.table[kSlot].Value(), kA);
}

// A processor that keeps a slot within a limit of its own, whatever its echo says: the table
// ends with the value it holds, and the pages are told.
TEST_F(Convergence, AClampedWriteEndsWithTheProcessorsValueShown) {
    constexpr int kSlot = 8;
    StartAndServe();
    for (const bool echoesStored : {true, false}) {
        SCOPED_TRACE(echoesStored ? "echo of the value stored" : "echo of the value sent");
        Faults clamp;
        clamp.clamps = {{kSlot, 4000}};
        clamp.clampEchoesStored = echoesStored;
        sim.SetFaults(clamp);
        const std::size_t seen = host.Refreshed().size();
        SetParam(link, kSlot, 5000);
        EXPECT_TRUE(Eventually([&] {
            return !link.table[kSlot].IsPending() && link.table[kSlot].Value() == 4000;
        })) << "the table holds "
            << link.table[kSlot].Value();
        EXPECT_EQ(sim.Value(kSlot), 4000);
        EXPECT_TRUE(Eventually([&] { return host.RefreshesOf(kSlot, seen) > 0; }));
        sim.SetFaults({});
        SetParam(link, kSlot, 10);
        ASSERT_TRUE(Eventually([&] { return AllWritten() && sim.Value(kSlot) == 10; }));
    }
}

// A save reads everything; what it finds changed on the processor (here by the processor itself
// as the read starts, slot 168 among them) is shown, not only put in the table.
TEST_F(Convergence, ASavesFullReadShowsWhatItFound) {
    StartAndServe();
    const std::size_t seen = host.Refreshed().size();
    sim.SetFrameObserver([&](const ReceivedFrame& frame) {
        if (frame.command != kCmdIdentify) return;
        sim.SetValue(50, 4321);
        sim.SetValue(168, 3);
    });
    const auto outcome = RunJob(JobRequest::SavePreset("Healed"));
    ASSERT_TRUE(outcome && outcome->Done());
    EXPECT_EQ(link.table[50].Value(), 4321);
    EXPECT_EQ(link.table[168].Value(), 3);
    EXPECT_TRUE(Eventually([&] { return host.RefreshesOf(50, seen) > 0; }));
    EXPECT_TRUE(Eventually([&] { return host.RefreshesOf(168, seen) > 0; }));
}

// After an outage the processor's own change of a slot wins over an edit it never saw: shown,
// and never overwritten. Edits of slots it left alone are written.
TEST_F(Convergence, AfterAnOutageTheProcessorsChangesWinAndAreShownBeforeAnyWrite) {
    StartAndServe();
    std::atomic<int> writesOf46{0};
    sim.SetFrameObserver([&](const ReceivedFrame& frame) {
        if (frame.command != kCmdWriteParams) return;
        for (std::size_t g = 0; g + 4 <= frame.payload.size(); g += 4) {
            if (GetBigEndian16(&frame.payload[g]) == 46) ++writesOf46;
        }
    });
    const auto setups = engine.SetupCount();
    transport.Unplug();
    ASSERT_TRUE(Eventually([&] { return engine.CurrentPhase() != LinkEngine::Phase::Serving; }));
    SetParam(link, 45, 612);
    SetParam(link, 46, 613);
    sim.SetValue(46, 999);  // on the unit, while the link is down
    sim.SetValue(47, 998);
    const std::size_t seen = host.Refreshed().size();
    transport.Replug();
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() > setups; }, 20s));
    ASSERT_TRUE(Eventually([&] { return AllWritten() && sim.Value(45) == 612; }));
    EXPECT_EQ(sim.Value(46), 999);
    EXPECT_EQ(link.table[46].Value(), 999);
    EXPECT_EQ(link.table[47].Value(), 998);
    EXPECT_EQ(writesOf46.load(), 0);
    EXPECT_GT(host.RefreshesOf(46, seen), 0);
}

// A processor that never starts its dump is read slot by slot: the table is whole and nothing
// is said. One that leaves slots unread has its host told, and a save fails.
TEST_F(Convergence, ADumpThatNeverStartsIsReadInBatches) {
    Faults f;
    f.ignoreDump = true;
    sim.SetFaults(f);
    sim.SetValue(100, 1234);
    StartAndServe();
    EXPECT_EQ(sim.ReceivedCount(kCmdFullDump), 4U);
    for (int i = 1; i < kSlotCount; ++i) {
        if (i == kSlotModeCommand) continue;
        EXPECT_EQ(link.table[i].Value(), sim.Value(i)) << i;
    }
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(host.Incomplete().empty());
}

TEST_F(Convergence, AReadThatLeavesSlotsUnreadIsToldAndFailsASave) {
    Faults f;
    f.ignoreDump = true;
    sim.SetFaults(f);
    // The processor leaves slot 274 out of every read reply.
    loseReply = [&](const std::uint8_t* frame, std::size_t n) {
        if (!Carries(frame, n, kCmdReadParams, 274, 4)) return false;
        std::vector<std::uint8_t> groups;
        for (std::size_t at = 3; at + 6 <= n; at += 4) {
            if (GetBigEndian16(&frame[at]) != 274)
                groups.insert(groups.end(), &frame[at], &frame[at + 4]);
        }
        const auto without = BuildFrame(kCmdReadParams, groups);
        engine.Events().Received(without.data(), without.size());
        return true;
    };
    StartAndServe();
    const auto incomplete = host.Incomplete();
    ASSERT_EQ(incomplete.size(), 1U);
    EXPECT_EQ(incomplete[0], 1);
    const auto advice = host.Advice();
    ASSERT_FALSE(advice.empty());
    EXPECT_EQ(advice.back(), ValuesNotReadNotice(incomplete[0]));

    const auto outcome = RunJob(JobRequest::SavePreset("Unread"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, JobResult::kFailed);
    EXPECT_EQ(outcome->notices, std::vector<Txt>{Txt::SaveFailed});
    EXPECT_FALSE(std::filesystem::exists(folder / "program" / "FileData" / "Unread.keb"));
}

// A value that arrives just as its slot's refresh is posted is shown by the next refresh.
TEST_F(Convergence, AValueArrivingAsItsSlotIsRefreshedIsShownAgain) {
    constexpr int kSlot = 60;
    std::atomic<bool> armed{false};
    host.onSlotPosted = [&](int slot) {
        if (slot != kSlot || !armed.exchange(false)) return;
        // The processor's value changes, and its report arrives, right behind the notice.
        sim.SetValue(kSlot, 777);
        std::vector<std::uint8_t> group;
        PutBigEndian16(group, kSlot);
        PutBigEndian16(group, 777);
        HandleReply(link, BuildFrame(kCmdReadParams, group).data());
    };
    StartAndServe();
    const std::size_t seen = host.Refreshed().size();
    armed = true;
    sim.SetValue(kSlot, 555);
    link.table[kSlot].readRequest = 1;
    ASSERT_TRUE(Eventually([&] { return host.RefreshesOf(kSlot, seen) >= 1 && !armed; }));
    EXPECT_TRUE(Eventually([&] { return host.RefreshesOf(kSlot, seen) >= 2; }));
    EXPECT_EQ(link.table[kSlot].Value(), 777);
}

// Left alone, whatever the processor holds is found and shown: a change on the unit, with no
// read asked for.
TEST_F(Convergence, AnIdleLinkFindsAndShowsTheProcessorsOwnChanges) {
    StartAndServe();
    const std::size_t seen = host.Refreshed().size();
    sim.SetValue(120, 4242);
    sim.SetValue(274, 7);
    ASSERT_TRUE(Eventually(
        [&] { return link.table[120].Value() == 4242 && link.table[274].Value() == 7; }));
    EXPECT_TRUE(Eventually([&] { return host.RefreshesOf(120, seen) == 1; }));
    // Slots that match are not shown again.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(host.RefreshesOf(121, seen), 0);
}

}  // namespace
}  // namespace qv
