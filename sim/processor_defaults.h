#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "link/mode_names.h"
#include "link/param_table.h"

namespace qv {

// The model code the processor reports in slot 0 and in its identify reply.
inline constexpr std::uint16_t kSimModel = 5000;

// The processor's whole state: only 16 bits of each slot exist on its side of the link.
using SlotValues = std::array<std::uint16_t, kSlotCount>;

// The processor's state after a factory reset: model code, flat equalisers at the default band
// frequencies, crossovers switched off at the ends of the band, a limiter that only catches
// peaks, straight routes, a moderate feedback suppressor, the master volume on at 80 and mode 1
// active. Slots without a meaning for the program are 0.
SlotValues DefaultSlotValues();

// Names of the six mode memories as they leave the factory.
std::array<std::string, kModeCount> DefaultModeNames();

}  // namespace qv
