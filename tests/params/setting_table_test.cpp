/*
 * Checks the setting table against the slot map: names lead to slots, slots lead back to settings,
 * and groups lead to the settings they hold. Lookups hand out indices into Settings() and
 * Groups(), so a test first finds an index and then reads the entry behind it. The tests only read
 * the table and can run in any order.
 */
#include "params/setting_table.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "params/page_items.h"
#include "params/slot_map.h"

namespace qv {
namespace {

using namespace slot_map;

const SettingTable& Table() {
    return SettingTable::Get();
}

// Gives -2 for an unknown name because -1 is a real answer: "joint" has no slot. EXPECT_TRUE
// doesn't stop the test, so the index must be checked again before it is used.
int SlotOf(const char* name) {
    const std::optional<int> index = Table().FindSetting(name);
    EXPECT_TRUE(index) << name;
    return index ? Table().Settings()[*index].field.slot : -2;
}

TEST(SettingTable, NamesLandOnTheirSlots) {
    // Names count from 1, slots are laid out from 0. Band 3 of out1 starts at 39 + 2 * 4 = 47,
    // with shape, freq, gain and q in that order up to 50.
    const std::pair<const char*, int> cases[] = {
        {"master.volume", kSlotMasterVolume},
        {"master.on", kSlotMasterVolume},
        {"master.gain", kSlotGainStep},
        {"joint", -1},
        {"route.in1.out1", 11},
        {"route.in2.out1", 12},
        {"route.in1.out2", 13},
        {"route.in2.out2", 14},
        {"fbs.notch", 1},
        {"fbs.points", 2},
        {"fbs.speed", 3},
        {"fbs.depth", 4},
        {"fbs.shift.on", 5},
        {"fbs.shift.freq", 6},
        {"fbs.clear", 7},
        {"fbs.inuse", 168},
        {"out1.eq", 9},
        {"out2.eq", 10},
        {"out1.limiter.ratio", 15},
        {"out1.limiter.release", 16},
        {"out1.limiter.attack", 17},
        {"out1.limiter.threshold", 18},
        {"out2.limiter.threshold", 22},
        {"out1.hpf.type", 23},
        {"out1.hpf.slope", 23},
        {"out1.hpf.freq", 24},
        {"out1.lpf.type", 27},
        {"out2.lpf.freq", 36},
        {"out1.band1.shape", 39},
        {"out1.band3.shape", 47},
        {"out1.band3.freq", 48},
        {"out1.band3.gain", 49},
        {"out1.band3.q", 50},
        {"out2.band15.q", 158},
        {"slot.0", 0},
        {"slot.25", 25},
        {"slot.159", kSlotCurrentMode},
        {"slot.270", kSlotKeepAlive},
        {"slot.274", 274},
    };
    for (const auto& [name, slot] : cases) EXPECT_EQ(SlotOf(name), slot) << name;
    EXPECT_FALSE(Table().FindSetting("slot.41"));  // a named slot has no plain name
    EXPECT_FALSE(Table().FindSetting("out1.mute"));
}

TEST(SettingTable, NamesAreUniqueAndLowerCase) {
    // Only the first part must start with a letter, so "slot.0" passes while "Out1", "a..b" and
    // "a_b" fail.
    const std::regex form("[a-z][a-z0-9]*(\\.[a-z0-9]+)*");
    // Filled by both loops, so a group can't take the name of a setting either.
    std::set<std::string> seen;
    for (const Setting& s : Table().Settings()) {
        EXPECT_TRUE(std::regex_match(s.name, form)) << s.name;
        EXPECT_TRUE(seen.insert(s.name).second) << s.name;
    }
    for (const SettingGroup& g : Table().Groups()) {
        EXPECT_TRUE(std::regex_match(g.name, form)) << g.name;
        EXPECT_TRUE(seen.insert(g.name).second) << g.name;
    }
}

// Every slot belongs to one setting, or to the two that share it (the master fader and its
// switch, a crossover's type and slope), so a tuning can carry all of them.
TEST(SettingTable, EverySlotHasItsSettings) {
    std::set<int> shared{kSlotMasterVolume};
    for (int group = 0; group < kOutputGroupCount; ++group) {
        shared.insert({HighPassKindSlot(group), LowPassKindSlot(group)});
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // count() is 0 or 1 here, which picks one expected setting or two; a slot with no setting
        // fails as well.
        EXPECT_EQ(Table().SettingsOfSlot(slot).size(), shared.count(slot) ? 2u : 1u) << slot;
    }
}

// Whatever a page or a fader shows has a name of its own, not a plain "slot.N".
TEST(SettingTable, EverySettingAPageShowsHasAName) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (TargetForSlot(slot).kind == SlotTarget::Kind::None) continue;
        for (int index : Table().SettingsOfSlot(slot)) {
            const Setting& s = Table().Settings()[index];
            EXPECT_NE(s.field.kind, SettingKind::kRawSlot) << slot << " " << s.name;
            EXPECT_NE(RoleOf(s.section), SettingRole::kMode) << s.name;
        }
    }
}

TEST(SettingTable, GroupsHoldTheirMembersSlots) {
    // Without these the loop below would pass on a table that has no groups.
    ASSERT_TRUE(Table().FindGroup("out1.band3"));
    ASSERT_TRUE(Table().FindGroup("out2.hpf"));
    ASSERT_TRUE(Table().FindGroup("out1.limiter"));
    ASSERT_TRUE(Table().FindGroup("fbs.shift"));
    for (const SettingGroup& g : Table().Groups()) {
        // Sets, because fields may share a slot: the type and slope of out1.hpf are both 23 and
        // count once on each side.
        std::set<int> fieldSlots, memberSlots;
        for (const SettingField& f : g.fields) fieldSlots.insert(f.slot);
        for (int m : g.members) {
            const Setting& s = Table().Settings()[m];
            memberSlots.insert(s.field.slot);
            // The pointer difference is the group's index, which needs both Groups() calls to give
            // the same storage.
            EXPECT_EQ(s.group, &g - Table().Groups().data()) << s.name;
            // The added dot matters: "out1.band10.q" starts with "out1.band1" but not with
            // "out1.band1.".
            EXPECT_TRUE(s.name.starts_with(g.name + ".")) << s.name;
        }
        EXPECT_EQ(fieldSlots, memberSlots) << g.name;
    }
}

}  // namespace
}  // namespace qv
