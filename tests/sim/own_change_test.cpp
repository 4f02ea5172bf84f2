#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "params/setting_kinds.h"
#include "params/setting_table.h"
#include "sim/in_process_link.h"
#include "sim/own_change.h"
#include "sim/virtual_processor.h"
#include "tests/sim/sim_test_support.h"

namespace qv {
namespace {

using test::Bytes;

bool IsShown(int slot) {
    const std::span<const int> shown = ShownSlots();
    return std::find(shown.begin(), shown.end(), slot) != shown.end();
}

// Every setting that lives in the slot reads a valid value from it.
bool IsValidFor(int slot, std::uint16_t value) {
    const SettingTable& table = SettingTable::Get();
    for (const int setting : table.SettingsOfSlot(slot)) {
        if (!PartOf(table.Settings()[setting].field.kind, value)) return false;
    }
    return true;
}

int Differing(const SlotValues& a, const SlotValues& b) {
    int count = 0;
    for (std::size_t s = 0; s < a.size(); ++s) count += a[s] != b[s] ? 1 : 0;
    return count;
}

// Over many changes every shown slot is changed at some point, always to another value that its
// settings can take, and nothing else moves.
TEST(OwnChange, ReachesEveryShownSlotWithAnotherValidValue) {
    FaultDice dice(5);
    SlotValues values = DefaultSlotValues();
    std::set<int> changed;
    for (int k = 0; k < 20000; ++k) {
        const std::optional<OwnChange> change = PickOwnChange(values, dice);
        ASSERT_TRUE(change);
        ASSERT_TRUE(IsShown(change->slot)) << change->slot;
        ASSERT_NE(change->value, values[static_cast<std::size_t>(change->slot)]);
        ASSERT_TRUE(IsValidFor(change->slot, change->value))
            << "slot " << change->slot << " = " << change->value;
        values[static_cast<std::size_t>(change->slot)] = change->value;
        changed.insert(change->slot);
    }
    EXPECT_EQ(changed.size(), ShownSlots().size());
    EXPECT_FALSE(IsShown(7));
    EXPECT_FALSE(IsShown(kSlotCurrentMode));
    EXPECT_TRUE(IsShown(slot_map::kSlotNotchPointsInUse));
}

// A change on the processor's own is reported as every value is, with reply 6, and the program's
// parser takes it into its table; with the line down (the disconnect fault reached) it is made
// all the same, without a word.
TEST(OwnChange, IsReportedWithReplySixUnlessTheLineIsDown) {
    test::Conversation c;
    c.replies.clear();
    const std::optional<OwnChange> change = c.sim.ChangeOnItsOwn();
    ASSERT_TRUE(change);
    EXPECT_EQ(c.sim.Value(change->slot), change->value);
    ASSERT_EQ(c.replies.size(), 1U);
    EXPECT_EQ(test::Command(c.replies[0]), kCmdReadParams);
    EXPECT_EQ(test::PayloadOf(c.replies[0]), test::Groups({{change->slot, change->value}}));
    ParseReceived(c.link, c.replies[0].data(), c.replies[0].size());
    EXPECT_EQ(c.link.table[change->slot].Value(), change->value);
    EXPECT_TRUE(c.link.table[change->slot].IsReceived());

    c.sim.SetFaults({.disconnectAfter = 1});
    c.Send(kCmdIdentify, {0});
    c.replies.clear();
    const std::optional<OwnChange> unheard = c.sim.ChangeOnItsOwn();
    ASSERT_TRUE(unheard);
    EXPECT_EQ(c.sim.Value(unheard->slot), unheard->value);
    EXPECT_TRUE(c.replies.empty());
    EXPECT_EQ(c.sim.OwnChangesReported(), 1U);
    EXPECT_EQ(c.sim.OwnChangesSilent(), 1U);
}

// Values changed during an outage are there when the next connection begins, unreported; the
// first connection finds the processor as it was.
TEST(OwnChange, OutageChangesAreTakenAsEachLaterConnectionBegins) {
    test::Conversation c;
    std::vector<OwnChange> seen;
    c.sim.SetOwnChangeObserver([&](const OwnChange& change) { seen.push_back(change); });
    c.sim.SetFaults({.outageChanges = 3, .seed = 2});
    const SlotValues before = c.sim.Values();
    c.sim.BeginConnection();
    EXPECT_EQ(c.sim.Values(), before);

    c.replies.clear();
    c.sim.EndConnection();
    c.sim.BeginConnection();
    const SlotValues after = c.sim.Values();
    EXPECT_GE(Differing(before, after), 1);
    EXPECT_LE(Differing(before, after), 3);
    for (int s = 0; s < kSlotCount; ++s) {
        if (before[static_cast<std::size_t>(s)] != after[static_cast<std::size_t>(s)]) {
            EXPECT_TRUE(IsShown(s)) << s;
        }
    }
    EXPECT_TRUE(c.replies.empty());
    EXPECT_EQ(c.sim.OwnChangesSilent(), 3U);
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(c.sim.Value(seen.back().slot), seen.back().value);
}

// Over a link, the processor changes values on its own at the fault's pace while the program
// says nothing, and stops when the fault is switched off.
TEST(OwnChange, ComeOverTheLinkAtTheFaultsPace) {
    VirtualProcessor sim;
    LinkContext link;
    std::atomic<int> frames{0};
    InProcessTransport transport(sim, [&](const std::uint8_t* data, std::size_t n) {
        ParseReceived(link, data, n);
        ++frames;
    });
    sim.SetFaults({.ownChangeEveryMs = 20});
    ASSERT_TRUE(transport.Open());
    ASSERT_TRUE(test::Eventually([&] { return sim.OwnChangesReported() >= 3; }));
    sim.SetFaults({});
    const std::uint64_t reported = sim.OwnChangesReported();
    ASSERT_TRUE(test::Eventually([&] { return frames.load() >= static_cast<int>(reported); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sim.OwnChangesReported(), reported);
    EXPECT_EQ(sim.ReceivedTotal(), 0U);
    for (const int slot : ShownSlots()) {
        if (link.table[slot].IsReceived()) {
            EXPECT_EQ(link.table[slot].Low16(), sim.Value(slot));
        }
    }
}

}  // namespace
}  // namespace qv
