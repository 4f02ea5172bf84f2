#pragma once

// One output group's equaliser and crossovers to and from the parameter slots that hold them.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "eq_exchange/eq_filters.h"

namespace qv::eq_exchange {

// The group's bands and crossovers as the slot values encode them (values is indexed by slot;
// slots it does not hold count as 0, and only the low 16 bits of a value count, as only they
// travel). Shapes and codes are kept as they are, known or not.
OutputEq ReadOutputEq(std::span<const std::int32_t> values, int group);

// Where the equaliser reset puts band `band`: 0 dB peaking at its default frequency (on the
// frequency ladder, as a band control snaps it), Q 1.4.
Band DefaultBand(int band);

// (slot, value) pairs for the group's 60 band slots, in slot order.
std::vector<std::pair<int, std::int32_t>> BandSlotValues(const OutputEq& eq, int group);
// (slot, value) pairs for one crossover: the code slot, then the frequency slot.
std::vector<std::pair<int, std::int32_t>> CrossoverSlotValues(const Crossover& crossover,
                                                              bool highPass, int group);

}  // namespace qv::eq_exchange
