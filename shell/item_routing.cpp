#include "shell/item_routing.h"

#include <array>

#include "link/param_table.h"
#include "pages/window_messages.h"

namespace qv {

namespace {

// Main page items 0..10. Item 10 (clear the notch points) is a command: its slot is written,
// never shown.
constexpr std::array<int, 11> kMainPageSlots{11, 13, 12, 14, 1, 2, 3, 4, 5, 6, 7};

// The output page items outside the bands, with their slots on page 0 and on page 1.
struct OutputItem {
    int item;
    int slot0;
    int slot1;
};
constexpr std::array<OutputItem, 9> kOutputItems{{{60, 9, 10},
                                                  {78, 24, 32},
                                                  {79, 23, 31},
                                                  {80, 28, 36},
                                                  {81, 27, 35},
                                                  {84, 18, 22},
                                                  {85, 16, 20},
                                                  {86, 17, 21},
                                                  {87, 15, 19}}};

// Each band owns four consecutive slots from 39 (page 0) or 99 (page 1). Item groups of 15
// (shape, frequency, Q, gain) land on offsets 0, 1, 3 and 2 of the band's four.
constexpr int kBandCount = 15;
constexpr std::array<int, 4> kBandOffsets{0, 1, 3, 2};
constexpr std::array<int, 2> kFirstBandSlot{39, 99};
constexpr int kBandSlots = 4 * kBandCount;

// Slots shown on the main page besides those it writes.
constexpr int kNotchCountSlot = 168;
constexpr int kNotchCountItem = 11;

}  // namespace

std::optional<int> SlotForPageItem(std::uintptr_t page, std::intptr_t item) {
    if (page == kMainPageNumber) {
        if (item < 0 || item >= static_cast<std::intptr_t>(kMainPageSlots.size())) return {};
        return kMainPageSlots[static_cast<std::size_t>(item)];
    }
    if (page != kOutputPage0 && page != kOutputPage1) return {};
    if (item >= 0 && item < 4 * kBandCount) {
        const int band = static_cast<int>(item) % kBandCount;
        const int group = static_cast<int>(item) / kBandCount;
        return kFirstBandSlot[page] + 4 * band + kBandOffsets[static_cast<std::size_t>(group)];
    }
    for (const OutputItem& o : kOutputItems) {
        if (o.item == item) return page == kOutputPage0 ? o.slot0 : o.slot1;
    }
    return {};
}

SlotTarget TargetForSlot(long slot) {
    using Kind = SlotTarget::Kind;
    if (slot == kSlotMasterVolume) return {Kind::Fader, 0, 0};
    if (slot == kSlotGainStep) return {Kind::Fader, 1, 0};
    if (slot == kNotchCountSlot) return {Kind::Page, kMainPageNumber, kNotchCountItem};
    // The main page's command item (clear) has a slot but nothing that shows it.
    for (std::size_t i = 0; i + 1 < kMainPageSlots.size(); ++i) {
        if (kMainPageSlots[i] == slot) return {Kind::Page, kMainPageNumber, static_cast<int>(i)};
    }
    for (int page : {kOutputPage0, kOutputPage1}) {
        const long offset = slot - kFirstBandSlot[static_cast<std::size_t>(page)];
        if (offset >= 0 && offset < kBandSlots) {
            const int band = static_cast<int>(offset / 4);
            for (std::size_t group = 0; group < kBandOffsets.size(); ++group) {
                if (kBandOffsets[group] == offset % 4) {
                    return {Kind::Page, page, static_cast<int>(group) * kBandCount + band};
                }
            }
        }
    }
    for (const OutputItem& o : kOutputItems) {
        if (o.slot0 == slot) return {Kind::Page, kOutputPage0, o.item};
        if (o.slot1 == slot) return {Kind::Page, kOutputPage1, o.item};
    }
    return {};
}

}  // namespace qv
