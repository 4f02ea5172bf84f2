#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "params/value_tables.h"

// The ladders the response graph snaps its frequencies and Q values to, and the distance of the
// Q handles from their band's marker.

namespace qv::graph {

inline constexpr std::size_t kGraphFreqTableSize = 240;
// Searches use 19 Hz followed by the band ladder up to its first 20 kHz.
inline constexpr std::size_t kGraphFreqSearchCount = 236;
// What a frequency above every searched entry snaps to.
inline constexpr double kAboveLadderFreq = 20600.0;

// 19 Hz, the 238 entries of the band frequency ladder, and one more 20 kHz.
inline constexpr std::array<double, kGraphFreqTableSize> GraphFreqTable = [] {
    std::array<double, kGraphFreqTableSize> table{};
    table[0] = 19.0;
    for (std::size_t n = 0; n < kFreqTableSize; ++n) table[n + 1] = FreqTable[n];
    table[kGraphFreqTableSize - 1] = 20000.0;
    return table;
}();

// The first searched entry not below `hz`; nothing when `hz` is above them all (or not a number).
std::optional<int> GraphFreqIndex(double hz);

// Below 19 Hz gives 19; otherwise the first searched entry not below `hz`; above them all 20600.
double SnapGraphFrequency(double hz);

// Clamped to 0.4..128, then the first of the band Q entries not below it.
double SnapGraphQ(double q);

// How far (in pixels) the Q handles stand left and right of their band's marker: 124 for the
// lowest Q down to 24 for the highest. Only the whole part of `q` counts.
int QHandleDistance(double q);

// The Q a handle drag has reached: `step` 0..101 along the band Q ladder (clamped).
double QOfHandleStep(int step);

}  // namespace qv::graph
