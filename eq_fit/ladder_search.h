#pragma once

// The search of an output group's bands (and, when asked, its crossovers) on the processor's
// own ladders: every frequency an entry of the frequency ladder, every Q one of the Q ladder,
// every gain a whole tenth of a decibel, from the first candidate to the last. The response of
// each band is cached on the grid, so that a move costs one band's recomputation.
//
// It places bands one after the other where they take most off the remaining error (a bank of
// band shapes at every ladder frequency and a spread of Qs, correlated with the residual), then
// improves all of them together, band by band, over their ladder neighbours (frequency and Q
// steps, each with its best gain) until no move helps.

#include <atomic>
#include <optional>
#include <span>
#include <vector>

#include "dsp/filter_curves.h"
#include "eq_exchange/eq_filters.h"

namespace qv::eq_fit {

// A band as indices into the ladders.
struct LadderBand {
    int shape = 7;   // 5 high shelf, 6 low shelf, 7 peaking
    int freq = 0;    // FreqTable 0..235
    int q = 0;       // QTable 0..100
    int gain10 = 0;  // tenths of a decibel

    bool operator==(const LadderBand&) const = default;
};

eq_exchange::Band ToBand(const LadderBand& band);
// Nothing for a band whose values are not all on the ladders.
std::optional<LadderBand> ToLadder(const eq_exchange::Band& band);

// Progress (0..1000) and cancellation, shared with the thread that shows them.
struct FitControl {
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
};

struct SearchSettings {
    int bands = 15;      // bands the search may use
    int maxGain10 = 60;  // the highest band gain
    // The summed response is held under this boost (dB); none when empty.
    std::optional<double> boostLimit = 6.0;
    bool crossovers = false;  // search the crossovers' codes and frequencies too
    bool seed = true;         // place bands where the residual asks for them
    // The error measures in turn: 2 least squares; 8 and 32 ever nearer the largest error.
    std::vector<int> powers = {2};
    int maxRounds = 40;
};

struct SearchStart {
    // Bands to start from (their number at most settings.bands); free bands start at 0 dB.
    std::vector<LadderBand> bands;
    eq_exchange::Crossover highPass;
    eq_exchange::Crossover lowPass;
};

struct SearchResult {
    std::vector<LadderBand> bands;  // settings.bands of them; unused ones at 0 dB
    eq_exchange::Crossover highPass;
    eq_exchange::Crossover lowPass;
    std::vector<double> response;  // the output's levels on the grid
    bool cancelled = false;
};

// `desired` holds, at each of the grid's frequencies, the level the output should add.
SearchResult SearchLadders(const curves::ColumnTable& grid, std::span<const double> desired,
                           const SearchStart& start, const SearchSettings& settings,
                           FitControl* control = nullptr);

}  // namespace qv::eq_fit
