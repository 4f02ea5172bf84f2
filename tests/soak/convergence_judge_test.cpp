// The soak's judge of convergence: what the program shows against what the processor holds.
#include "tools/soak/convergence_judge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

#include "sim/own_change.h"

namespace qv::soak {
namespace {

using namespace std::chrono_literals;

constexpr auto kShortLimit = 60ms;

// A program whose table and screen show the processor's state after a full read.
class Judge : public ::testing::Test {
  protected:
    Judge() {
        for (int s = 0; s < kSlotCount; ++s) {
            link.table[s].value = held[static_cast<std::size_t>(s)];
            screen.Posted(s);
        }
        screen.HandlePosted();
    }

    ConvergenceJudge::Verdict Check(std::chrono::milliseconds limit = kShortLimit) {
        return judge.Check("now", std::chrono::steady_clock::now(), limit, [] { return true; });
    }
    void Hold(int slot, std::uint16_t value) {
        std::lock_guard guard(lock);
        held[static_cast<std::size_t>(slot)] = value;
    }

    std::mutex lock;
    SlotValues held = DefaultSlotValues();
    LinkContext link;
    SoakScreen screen{link};
    std::ostringstream log;
    ConvergenceJudge judge{screen,
                           [this] {
                               std::lock_guard guard(lock);
                               return held;
                           },
                           log};
};

TEST_F(Judge, EqualIsConvergedAndOneDifferentSlotIsDivergedOne) {
    EXPECT_EQ(Check(), ConvergenceJudge::Verdict::kConverged);
    EXPECT_EQ(judge.GetSummary().diverged, 0);

    Hold(53, 4321);
    EXPECT_EQ(Check(), ConvergenceJudge::Verdict::kDiverged);
    const ConvergenceJudge::Summary summary = judge.GetSummary();
    EXPECT_EQ(summary.checks, 2);
    EXPECT_EQ(summary.converged, 1);
    EXPECT_EQ(summary.diverged, 1);
    EXPECT_NE(log.str().find("slot 53 shows 500, held 4321"), std::string::npos) << log.str();
}

// What counts is what the controls show: a table that holds the processor's value is not
// enough when its refresh never came; a refresh handled while the judge waits shows the table's
// value at that moment.
TEST_F(Judge, ComparesWhatIsShownNotTheTable) {
    Hold(50, 4321);
    link.table[50].value = 4321;  // read, but no refresh posted
    EXPECT_EQ(Check(), ConvergenceJudge::Verdict::kDiverged);
    EXPECT_EQ(judge.GetSummary().diverged, 1);

    screen.Posted(50);
    EXPECT_EQ(Check(), ConvergenceJudge::Verdict::kConverged);
    EXPECT_EQ(screen.Shown()[50], 4321);
}

// A user edit the processor never took (pending, or given up) leaves the control at the user's
// value: diverged. A slot no control shows is not judged.
TEST_F(Judge, AnEditTheProcessorNeverTookDivergesAndUnshownSlotsAreLeftOut) {
    screen.UserSet(53, 777);
    link.table[53].value = 777;
    link.table[53].pending = 1;
    Hold(7, 9);
    screen.UserSet(7, 10);
    EXPECT_EQ(Check(), ConvergenceJudge::Verdict::kDiverged);
    EXPECT_EQ(judge.GetSummary().diverged, 1);
    EXPECT_EQ(FindDivergences(screen.Shown(), held),
              (std::vector<Divergence>{{53, std::uint16_t{777}, 500}}));
}

TEST(JudgeScreen, ASlotNeverShownIsADivergence) {
    LinkContext link;
    SoakScreen screen(link);
    const SlotValues held = DefaultSlotValues();
    const std::vector<Divergence> found = FindDivergences(screen.Shown(), held);
    ASSERT_EQ(found.size(), ShownSlots().size());
    EXPECT_FALSE(found.front().shown.has_value());
}

// The processor catching up within the limit is convergence, timed from the moment the user
// stopped with the link up.
TEST_F(Judge, ConvergenceWithinTheLimitIsTimed) {
    const auto edited = std::chrono::steady_clock::now() - 100ms;
    screen.UserSet(53, 777);
    std::thread processor([this] {
        std::this_thread::sleep_for(80ms);
        Hold(53, 777);
    });
    EXPECT_EQ(judge.Check("now", edited, 2s, [] { return true; }),
              ConvergenceJudge::Verdict::kConverged);
    processor.join();
    EXPECT_GE(judge.GetSummary().longestSeconds, 0.17);
    EXPECT_EQ(judge.GetSummary().diverged, 0);
}

// A link that goes down during the check may show old values: the check ends uncounted.
TEST_F(Judge, ALinkDownInterruptsTheCheck) {
    Hold(53, 4321);
    EXPECT_EQ(judge.Check("now", std::chrono::steady_clock::now(), 1s, [] { return false; }),
              ConvergenceJudge::Verdict::kInterrupted);
    EXPECT_EQ(judge.GetSummary().diverged, 0);
    EXPECT_EQ(judge.GetSummary().converged, 0);
    EXPECT_EQ(judge.GetSummary().interrupted, 1);
}

}  // namespace
}  // namespace qv::soak
