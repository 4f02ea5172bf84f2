#pragma once

#include <cstdint>
#include <optional>

// Pages name their settings by item numbers, the processor by slot numbers. These tables join
// them; both directions are derived from one list built on the slot layout (slot_map.h).

namespace qv {

// Page numbers as the pages pass them in wParam: the two output groups and the main page.
inline constexpr int kOutputPage0 = 0;
inline constexpr int kOutputPage1 = 1;
inline constexpr int kMainPageNumber = 5;

namespace page_item {

// Main page.
inline constexpr int kRouteIn1Out1 = 0;
inline constexpr int kRouteIn1Out2 = 1;
inline constexpr int kRouteIn2Out1 = 2;
inline constexpr int kRouteIn2Out2 = 3;
inline constexpr int kNotchPass = 4;
inline constexpr int kNotchPoints = 5;
inline constexpr int kDetectSpeed = 6;
inline constexpr int kNotchDepth = 7;
inline constexpr int kShiftOn = 8;
inline constexpr int kShiftAmount = 9;
inline constexpr int kClearNotches = 10;  // a command: written, never shown
inline constexpr int kNotchCounts = 11;   // shown only

// Output pages: four groups of 15 band items (band b is item first + b), then the others.
inline constexpr int kBandShapeFirst = 0;
inline constexpr int kBandFreqFirst = 15;
inline constexpr int kBandQFirst = 30;
inline constexpr int kBandGainFirst = 45;
inline constexpr int kEqOn = 60;
inline constexpr int kMute = 62;  // reported, but it has no slot
inline constexpr int kHighPassFreq = 78;
inline constexpr int kHighPassKind = 79;
inline constexpr int kLowPassFreq = 80;
inline constexpr int kLowPassKind = 81;
inline constexpr int kLimiterThreshold = 84;
inline constexpr int kLimiterRelease = 85;
inline constexpr int kLimiterAttack = 86;
inline constexpr int kLimiterRatio = 87;

}  // namespace page_item

// The slot a page's item is written to: `page` is the page number of the report (0 and 1 the
// output pages, 5 the main page). Nothing for items and pages that have no slot.
std::optional<int> SlotForPageItem(std::uintptr_t page, std::intptr_t item);

// What shows a slot's value: an item of a page, one of the two faders, or nothing.
struct SlotTarget {
    enum class Kind { None, Page, Fader };
    Kind kind = Kind::None;
    int page = 0;  // Page: the page number (0, 1 or 5); Fader: the fader (0 or 1)
    int item = 0;  // Page only

    bool operator==(const SlotTarget&) const = default;
};

SlotTarget TargetForSlot(long slot);

}  // namespace qv
