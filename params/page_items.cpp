/*
 * Builds at compile time one list that ties page items to processor slots, and answers lookups in
 * both directions from it. The main page contributes a fixed list, the two output pages share one
 * generator, and all three are joined into a single constant array. Two flags in an entry decide
 * which direction may use it. Both lookups scan the list and return the first match, so the
 * distinctness check made by the compiler is what keeps their answers independent of the order of
 * entries.
 */
#include "params/page_items.h"

#include <array>
#include <span>

#include "params/slot_map.h"

namespace qv {

namespace {

using namespace slot_map;

struct ItemSlot {
    int page;
    int item;
    int slot;
    bool written;  // the page's changes go to the slot
    bool shown;    // the slot's values come back to the item
};

constexpr ItemSlot Both(int page, int item, int slot) {
    return {page, item, slot, true, true};
}

constexpr std::array<ItemSlot, 12> MainPageItems() {
    namespace pi = page_item;
    constexpr int p = kMainPageNumber;
    return {{
        Both(p, pi::kRouteIn1Out1, RouteSlot(0, 0)),
        Both(p, pi::kRouteIn1Out2, RouteSlot(0, 1)),
        Both(p, pi::kRouteIn2Out1, RouteSlot(1, 0)),
        Both(p, pi::kRouteIn2Out2, RouteSlot(1, 1)),
        Both(p, pi::kNotchPass, kSlotNotchPass),
        Both(p, pi::kNotchPoints, kSlotNotchPoints),
        Both(p, pi::kDetectSpeed, kSlotDetectSpeed),
        Both(p, pi::kNotchDepth, kSlotNotchDepth),
        Both(p, pi::kShiftOn, kSlotShiftOn),
        Both(p, pi::kShiftAmount, kSlotShiftAmount),
        {p, pi::kClearNotches, kSlotClearNotches, true, false},
        {p, pi::kNotchCounts, kSlotNotchPointsInUse, false, true},
    }};
}

// Must equal the number of entries OutputPageItems appends: four for a band plus nine single
// items. Too small a count makes the constant evaluation index past the array and fail to compile;
// too large a count leaves zeroed entries that claim page 0, item 0, which ItemsAreDistinct
// rejects.
constexpr int kOutputItemCount = 4 * kBandCount + 9;

constexpr std::array<ItemSlot, kOutputItemCount> OutputPageItems(int page) {
    namespace pi = page_item;
    // Any page other than kOutputPage0 is taken as group 1, so callers pass only the two output
    // pages.
    const int g = page == kOutputPage0 ? 0 : 1;
    std::array<ItemSlot, kOutputItemCount> items{};
    std::size_t at = 0;
    for (int b = 0; b < kBandCount; ++b) {
        items[at++] = Both(page, pi::kBandShapeFirst + b, BandShapeSlot(g, b));
        items[at++] = Both(page, pi::kBandFreqFirst + b, BandFreqSlot(g, b));
        items[at++] = Both(page, pi::kBandQFirst + b, BandQSlot(g, b));
        items[at++] = Both(page, pi::kBandGainFirst + b, BandGainSlot(g, b));
    }
    items[at++] = Both(page, pi::kEqOn, EqOnSlot(g));
    items[at++] = Both(page, pi::kHighPassFreq, HighPassFreqSlot(g));
    items[at++] = Both(page, pi::kHighPassKind, HighPassKindSlot(g));
    items[at++] = Both(page, pi::kLowPassFreq, LowPassFreqSlot(g));
    items[at++] = Both(page, pi::kLowPassKind, LowPassKindSlot(g));
    items[at++] = Both(page, pi::kLimiterThreshold, LimiterThresholdSlot(g));
    items[at++] = Both(page, pi::kLimiterRelease, LimiterReleaseSlot(g));
    items[at++] = Both(page, pi::kLimiterAttack, LimiterAttackSlot(g));
    items[at++] = Both(page, pi::kLimiterRatio, LimiterRatioSlot(g));
    return items;
}

// Every item of the three pages.
constexpr auto kItems = [] {
    // The lists are constexpr locals so that their sizes can set the length of the joined array.
    constexpr auto main = MainPageItems();
    constexpr auto out0 = OutputPageItems(kOutputPage0);
    constexpr auto out1 = OutputPageItems(kOutputPage1);
    std::array<ItemSlot, main.size() + out0.size() + out1.size()> all{};
    std::size_t at = 0;
    for (const auto& list : {std::span<const ItemSlot>(main), std::span<const ItemSlot>(out0),
                             std::span<const ItemSlot>(out1)}) {
        for (const ItemSlot& e : list) all[at++] = e;
    }
    return all;
}();

// No item of a page is listed twice, and no slot is shown by two items.
constexpr bool ItemsAreDistinct() {
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        for (std::size_t j = i + 1; j < kItems.size(); ++j) {
            const ItemSlot& a = kItems[i];
            const ItemSlot& b = kItems[j];
            if (a.page == b.page && a.item == b.item) return false;
            if (a.shown && b.shown && a.slot == b.slot) return false;
        }
    }
    return true;
}
static_assert(ItemsAreDistinct());

}  // namespace

std::optional<int> SlotForPageItem(std::uintptr_t page, std::intptr_t item) {
    for (const ItemSlot& e : kItems) {
        // The table's page is widened to the caller's type instead of narrowing the caller's, so a
        // huge page number cannot wrap onto a real page. The written flag keeps kNotchCounts from
        // ever yielding a slot.
        if (e.written && static_cast<std::uintptr_t>(e.page) == page && e.item == item) {
            return e.slot;
        }
    }
    return std::nullopt;
}

SlotTarget TargetForSlot(long slot) {
    using Kind = SlotTarget::Kind;
    // The two faders belong to no page and have no entry in kItems, so they are answered before
    // the scan.
    if (slot == kSlotMasterVolume) return {Kind::Fader, 0, 0};
    if (slot == kSlotGainStep) return {Kind::Fader, 1, 0};
    for (const ItemSlot& e : kItems) {
        if (e.shown && e.slot == slot) return {Kind::Page, e.page, e.item};
    }
    // Also reached for kSlotClearNotches, whose entry is written but not shown; the result has
    // Kind::None.
    return {};
}

}  // namespace qv
