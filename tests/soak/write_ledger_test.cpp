// The soak's judge: what counts as confirmed, given up, lost and unmade.
#include "tools/soak/write_ledger.h"

#include <gtest/gtest.h>

#include "link/parser.h"
#include "sim/processor_defaults.h"
#include "tests/link/fakes.h"

namespace qv::soak {
namespace {

class Ledger : public ::testing::Test {
  protected:
    Ledger() { link.host = &host; }

    SlotValues Processor(int slot, std::uint16_t value) {
        SlotValues values{};
        values[static_cast<std::size_t>(slot)] = value;
        return values;
    }

    LinkContext link;
    test::RecordingHost host;
    WriteLedger ledger{link};
};

TEST_F(Ledger, ConfirmedAndHeldIsNeitherLostNorUnsettled) {
    ledger.Set(40, 7);
    link.table[40].pending = 0;
    ledger.OnConfirmed(40);
    EXPECT_TRUE(ledger.Check(Processor(40, 7), false).empty());
    EXPECT_TRUE(ledger.Check(Processor(40, 7), true).empty());
    EXPECT_EQ(ledger.GetCounts().confirmed, 1U);
    EXPECT_EQ(ledger.GetCounts().lost, 0U);
}

// A mark cleared without a confirmation or a give-up, and the processor never got the value:
// lost, once it is seen twice in a row (a report may be on its way the first time).
TEST_F(Ledger, AWriteDroppedSilentlyIsLost) {
    ledger.Set(40, 7);
    ledger.Set(40, 8);
    link.table[40].pending = 0;
    EXPECT_TRUE(ledger.Check(Processor(40, 3), false).empty());
    EXPECT_EQ(ledger.Check(Processor(40, 3), false).size(), 1U);
    const auto counts = ledger.GetCounts();
    EXPECT_EQ(counts.lost, 1U);
    EXPECT_EQ(counts.made, 2U);
    EXPECT_EQ(counts.superseded, 1U);
}

// A write given up is no loss as long as the program shows what the processor holds (the slot
// was read back); showing the value that never arrived is.
TEST_F(Ledger, AGiveUpIsALossOnlyWhileTheProgramShowsAnotherValue) {
    for (const bool readBack : {true, false}) {
        LinkContext other;
        WriteLedger fresh(other);
        fresh.Set(40, 7);
        other.table[40].pending = 0;
        fresh.OnGivenUp(40);
        if (readBack) other.table[40].value = 3;
        EXPECT_TRUE(fresh.Check(Processor(40, 3), false).empty()) << readBack;
        EXPECT_EQ(fresh.Check(Processor(40, 3), true).empty(), readBack);
        EXPECT_EQ(fresh.GetCounts().givenUp, 1U);
        EXPECT_EQ(fresh.GetCounts().lost, readBack ? 0U : 1U);
    }
}

// At the end a write still waiting counts as unsettled; one held without its confirmation (the
// reply was lost) counts as confirmed.
TEST_F(Ledger, TheFinalCheckSettlesEveryWrite) {
    ledger.Set(40, 7);
    ledger.Set(41, 9);
    link.table[41].pending = 0;
    EXPECT_EQ(ledger.Check(Processor(41, 9), true).size(), 1U);
    EXPECT_EQ(ledger.Unsettled(), 1);
    EXPECT_EQ(ledger.GetCounts().confirmed, 1U);
}

// A processor that clamps a slot holds its limit for any value above it: that is the user's
// value held, whatever the echo said; another value is still lost, as in a slot without a clamp.
TEST_F(Ledger, AClampedSlotHoldingItsLimitHoldsTheUsersValue) {
    LinkContext other;
    WriteLedger clamped(other, {ClampLimit{40, 5}});
    clamped.Set(40, 7);
    clamped.Set(41, 7);
    other.table[40].pending = 0;
    other.table[41].pending = 0;
    SlotValues held = Processor(40, 5);
    held[41] = 5;
    EXPECT_TRUE(clamped.Check(held, false).empty());
    const std::vector<std::string> findings = clamped.Check(held, true);
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_NE(findings[0].find("slot 41 lost"), std::string::npos) << findings[0];
    EXPECT_EQ(clamped.GetCounts().confirmed, 1U);
}

// A value taken from the processor (a recalled mode) is held as it is, above a clamp too.
TEST_F(Ledger, AClampLeavesValuesTakenFromTheProcessorAlone) {
    LinkContext other;
    WriteLedger clamped(other, {ClampLimit{40, 5}});
    clamped.Set(40, 3);
    other.table[40].pending = 0;
    const SlotValues recalled = Processor(40, 900);
    clamped.TakeProcessorState(recalled);
    EXPECT_TRUE(clamped.Check(recalled, false).empty());
    EXPECT_TRUE(clamped.Check(recalled, true).empty());
    EXPECT_EQ(clamped.GetCounts().lost, 0U);
}

TEST_F(Ledger, OnlyValuesSomebodyMadeMayReachTheProcessor) {
    ledger.Set(40, 7);
    ledger.Allow(41, 5);
    ledger.OnProcessorWrite(40, 7);
    ledger.OnProcessorWrite(41, 5);
    ledger.OnProcessorWrite(kSlotKeepAlive, 1);        // the link's keep-alive
    ledger.OnProcessorWrite(kSlotModeCommand, 0x603);  // a recall's mode command
    EXPECT_EQ(ledger.GetCounts().unmade, 0U);
    ledger.OnProcessorWrite(40, 8);
    EXPECT_EQ(ledger.GetCounts().unmade, 1U);
    EXPECT_EQ(ledger.Check(Processor(40, 7), false).size(), 1U);  // names it
}

// A value the processor took on its own replaces the user's last one: the user's value not
// reaching it is no loss, and the program may write the processor's value back.
TEST_F(Ledger, AValueTheProcessorTookOnItsOwnReplacesTheUsers) {
    ledger.Set(40, 7);
    link.table[40].pending = 0;
    ledger.OnOwnChange(40, 12);
    EXPECT_TRUE(ledger.Check(Processor(40, 12), false).empty());
    EXPECT_TRUE(ledger.Check(Processor(40, 12), true).empty());
    ledger.OnProcessorWrite(40, 12);
    const auto counts = ledger.GetCounts();
    EXPECT_EQ(counts.lost, 0U);
    EXPECT_EQ(counts.unmade, 0U);
    EXPECT_EQ(ledger.OwnChanges()[40], 1U);
}

}  // namespace
}  // namespace qv::soak
