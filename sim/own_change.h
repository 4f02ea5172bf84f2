#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sim/fault_dice.h"
#include "sim/processor_defaults.h"

namespace qv {

// A value the processor takes on its own, as its front panel or another program would set it.
struct OwnChange {
    int slot = 0;
    std::uint16_t value = 0;

    bool operator==(const OwnChange&) const = default;
};

// The slots a page or a fader of the program shows, in ascending order.
std::span<const int> ShownSlots();

// Picks a shown slot at random and another value that the slot's settings may take (a step of a
// ladder, another choice, other notch counts); the rest of a shared slot stays as it is. Nothing
// only when no shown slot can take another value.
std::optional<OwnChange> PickOwnChange(const SlotValues& values, FaultDice& dice);

}  // namespace qv
