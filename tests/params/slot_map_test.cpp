/*
 * Pins the slot numbers that the slot functions compute for both output groups. One test compares
 * chosen results with literal numbers; the other lists the slots of each group in the same order
 * and checks that group 1 is the shifted copy of group 0. Groups, inputs and bands are counted
 * from 0 here.
 */
#include "params/slot_map.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace qv::slot_map {
namespace {

struct SlotCase {
    const char* name;
    int actual;
    int expected;
};

TEST(SlotMap, NamedSlotsOfBothOutputGroups) {
    // A band takes four slots, so band 14 of group 0 has its q at 39 + 14 * 4 + 3 = 98, and group
    // 1 starts its bands right after, at 99.
    const SlotCase cases[] = {
        {"eq on 0", EqOnSlot(0), 9},
        {"eq on 1", EqOnSlot(1), 10},
        {"route in1 out1", RouteSlot(0, 0), 11},
        {"route in2 out1", RouteSlot(1, 0), 12},
        {"route in1 out2", RouteSlot(0, 1), 13},
        {"route in2 out2", RouteSlot(1, 1), 14},
        {"ratio 0", LimiterRatioSlot(0), 15},
        {"release 0", LimiterReleaseSlot(0), 16},
        {"attack 0", LimiterAttackSlot(0), 17},
        {"threshold 0", LimiterThresholdSlot(0), 18},
        {"ratio 1", LimiterRatioSlot(1), 19},
        {"threshold 1", LimiterThresholdSlot(1), 22},
        {"hp kind 0", HighPassKindSlot(0), 23},
        {"hp freq 0", HighPassFreqSlot(0), 24},
        {"lp kind 0", LowPassKindSlot(0), 27},
        {"lp freq 0", LowPassFreqSlot(0), 28},
        {"hp kind 1", HighPassKindSlot(1), 31},
        {"hp freq 1", HighPassFreqSlot(1), 32},
        {"lp kind 1", LowPassKindSlot(1), 35},
        {"lp freq 1", LowPassFreqSlot(1), 36},
        {"band 0 shape", BandShapeSlot(0, 0), 39},
        {"band 3 shape", BandShapeSlot(0, 3), 51},
        {"band 3 freq", BandFreqSlot(0, 3), 52},
        {"band 3 gain", BandGainSlot(0, 3), 53},
        {"band 3 q", BandQSlot(0, 3), 54},
        {"band 14 q", BandQSlot(0, 14), 98},
        {"group 1 band 0 shape", BandShapeSlot(1, 0), 99},
        {"group 1 band 14 q", BandQSlot(1, 14), 158},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The order is the same for either group, so equal positions hold the same setting and can be
// compared as twins. The route slots are left out, as they have no twin in the mirror.
std::vector<int> GroupSlots(int group) {
    std::vector<int> slots{
        EqOnSlot(group),          LimiterRatioSlot(group),     LimiterReleaseSlot(group),
        LimiterAttackSlot(group), LimiterThresholdSlot(group), HighPassKindSlot(group),
        HighPassFreqSlot(group),  LowPassKindSlot(group),      LowPassFreqSlot(group)};
    for (int b = 0; b < kBandCount; ++b) {
        for (int slot : {BandShapeSlot(group, b), BandFreqSlot(group, b), BandGainSlot(group, b),
                         BandQSlot(group, b)}) {
            slots.push_back(slot);
        }
    }
    return slots;
}

// The "Joint" mirror pairs 9 with 10, 15..18 with 19..22, 23..30 with 31..38 and 39..98 with
// 99..158; every per-group slot must land on its twin, and no two settings may share a slot.
TEST(SlotMap, GroupOneSlotsAreTheJointTwinsOfGroupZero) {
    // Restates the mirror with plain numbers, so it can't repeat a mistake in the slot functions:
    // 18 gives 22, 30 gives 38, 98 gives 158. A slot outside the pairs gives -1, which matches no
    // real slot and fails the comparison.
    auto twin = [](int slot) {
        if (slot == 9) return 10;
        if (slot >= 15 && slot <= 18) return slot + 4;
        if (slot >= 23 && slot <= 30) return slot + 8;
        if (slot >= 39 && slot <= 98) return slot + 60;
        return -1;
    };
    const auto group0 = GroupSlots(0);
    const auto group1 = GroupSlots(1);
    // Must stop the test on a mismatch, since the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(group0.size(), group1.size());
    std::set<int> distinct;
    for (std::size_t i = 0; i < group0.size(); ++i) {
        EXPECT_EQ(twin(group0[i]), group1[i]) << "group 0 slot " << group0[i];
        distinct.insert(group0[i]);
        distinct.insert(group1[i]);
    }
    // One set takes both groups, so any slot used twice, within a group or across them, makes it
    // smaller. With 15 bands it holds 2 * (9 + 60) = 138 slots.
    EXPECT_EQ(distinct.size(), group0.size() * 2);
    // The set is sorted, so its last element is the highest slot in use.
    EXPECT_LT(*distinct.rbegin(), kSlotCurrentMode);
}

}  // namespace
}  // namespace qv::slot_map
