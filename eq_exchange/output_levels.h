#pragma once

// The summed response of an output group's filters, in dB at the frequencies of a column table:
// what the response command prints and what the fidelity report measures against.

#include <span>
#include <vector>

#include "dsp/filter_curves.h"
#include "eq_exchange/eq_filters.h"

namespace qv::eq_exchange {

// Adds one crossover's levels to sum (scratch: a buffer of the table's width). False, and
// nothing added, when the code is not a crossover code of that filter (a low-pass code in the
// high-pass filter, or no code at all): the processor's filter is then taken as flat.
bool AddCrossoverLevels(const Crossover& crossover, bool highPass, const curves::ColumnTable& table,
                        std::span<double> scratch, std::span<double> sum);

// Adds one band's levels to sum. False, and nothing added, when its values give no finite
// response (a Q of 0 from an unset slot, a centre far above the audio band).
bool AddBandLevels(const Band& band, const curves::ColumnTable& table, std::span<double> scratch,
                   std::span<double> sum);

// What OutputLevels counted as flat.
struct FlatParts {
    bool highPass = false;
    bool lowPass = false;
    std::vector<int> bands;
};

// The group's high-pass and low-pass filters and 15 bands summed.
std::vector<double> OutputLevels(const OutputEq& eq, const curves::ColumnTable& table,
                                 FlatParts* flat = nullptr);

}  // namespace qv::eq_exchange
