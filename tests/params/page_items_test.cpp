#include "params/page_items.h"

#include <gtest/gtest.h>

#include "params/slot_map.h"

namespace qv {
namespace {

using Kind = SlotTarget::Kind;

TEST(PageItems, ItemsLandOnTheirSlots) {
    struct Case {
        std::uintptr_t page;
        std::intptr_t item;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {5, 0, 11},  {5, 1, 13},  {5, 2, 12},  {5, 3, 14},   {5, 4, 1},    {5, 10, 7},
        {5, 11, {}},  // the main page has items 0..10 only
        {5, -1, {}}, {0, 0, 39},  {0, 15, 40}, {0, 30, 42},  {0, 45, 41},  {0, 59, 97},
        {0, 60, 9},  {1, 60, 10}, {1, 0, 99},  {1, 44, 158}, {1, 59, 157}, {0, 78, 24},
        {1, 87, 19}, {0, 86, 17}, {0, 61, {}}, {0, 62, {}},  // MUTE has no slot
        {0, 88, {}}, {1, -1, {}}, {2, 0, {}},  {4, 0, {}},   {6, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlotForPageItem(c.page, c.item), c.slot) << c.page << ", " << c.item;
    }
}

TEST(PageItems, EverySlotWithAControlMapsBackToTheItemThatWritesIt) {
    int shown = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotTarget target = TargetForSlot(slot);
        // The notch counts (main page item 11) are shown only; nothing writes them.
        if (target.kind != Kind::Page || (target.page == 5 && target.item == 11)) continue;
        ++shown;
        EXPECT_EQ(SlotForPageItem(static_cast<std::uintptr_t>(target.page), target.item), slot)
            << "slot " << slot;
    }
    // 10 of the main page, 69 of each output page (60 band values and 9 others).
    EXPECT_EQ(shown, 10 + 2 * 69);
}

TEST(PageItems, SpecialAndUnboundSlots) {
    EXPECT_EQ(TargetForSlot(8), (SlotTarget{Kind::Fader, 0, 0}));
    EXPECT_EQ(TargetForSlot(161), (SlotTarget{Kind::Fader, 1, 0}));
    EXPECT_EQ(TargetForSlot(168), (SlotTarget{Kind::Page, 5, 11}));
    EXPECT_EQ(TargetForSlot(12), (SlotTarget{Kind::Page, 5, 2}));
    EXPECT_EQ(TargetForSlot(158), (SlotTarget{Kind::Page, 1, 44}));
    // The clear command (7), the mode (159) and everything outside the table show nothing.
    for (long slot : {0L, 7L, 37L, 38L, 159L, 160L, 162L, 274L, 275L, -1L}) {
        EXPECT_EQ(TargetForSlot(slot).kind, Kind::None) << slot;
    }
}

}  // namespace
}  // namespace qv
