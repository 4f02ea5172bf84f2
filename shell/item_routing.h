#pragma once

#include <cstdint>
#include <optional>

namespace qv {

// Where the main window sends page items and slot values. Pages name their settings by item
// numbers; the processor by slot numbers. These two tables join them (plain data, no windows).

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
