#pragma once

// The fidelity figure: how far the applied filters' summed response lies from the requested
// filters' over 20 Hz .. 20 kHz, computed from the section formulas at the exact values on both
// sides (never from a graph's pixels).

#include <span>
#include <vector>

#include "dsp/filter_curves.h"
#include "eq_exchange/eq_filters.h"

namespace qv::eq_exchange {

// Log-spaced points from 20 Hz to 20 kHz, both included: 0.34 % apart, finer than the -3 dB
// width of every band the Q ladder holds (at Q 128 it is 0.8 %).
inline constexpr int kFidelityPoints = 2048;
inline constexpr double kFidelityFrom = 20.0;
inline constexpr double kFidelityTo = 20000.0;

// The evaluation points: `points` log-spaced ones, and the `centres` that lie in the range, so
// that the peak of a narrow band is never missed.
curves::ColumnTable FidelityTable(int points, std::span<const double> centres);

// Adds the levels of one requested filter at its exact values, with the same section formulas as
// the applied side (so values already on the ladders measure 0): a second-order pass filter of
// its own Q, a first-order section as the crossovers' own.
void AddRequestedLevels(const RequestedFilter& filter, const curves::ColumnTable& table,
                        std::span<double> scratch, std::span<double> sum);

struct Difference {
    double db = 0;    // the largest |a - b|
    double atHz = 0;  // where it is (the first such point); 0 when a and b are equal everywhere
};

Difference LargestDifference(std::span<const double> a, std::span<const double> b,
                             const curves::ColumnTable& table);

}  // namespace qv::eq_exchange
