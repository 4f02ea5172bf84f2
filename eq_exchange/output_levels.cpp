/*
 * Works out the level curve of a whole output, one value per column of the table. Each crossover
 * and band is computed into a shared scratch buffer and then added to the sum, because the
 * decibels of filters in series add up: +3 and -6 give -3. A part that cannot be drawn leaves the
 * sum untouched and is reported as flat.
 */
#include "eq_exchange/output_levels.h"

#include <algorithm>
#include <cmath>

namespace qv::eq_exchange {
namespace {

// The levels must be at least as long as the sum, whose length drives the loop.
void AddTo(std::span<double> sum, std::span<const double> levels) {
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += levels[i];
}

}  // namespace

// A code of the wrong side is refused before anything is computed, so scratch keeps its old
// content then.
bool AddCrossoverLevels(const Crossover& crossover, bool highPass, const curves::ColumnTable& table,
                        std::span<double> scratch, std::span<double> sum) {
    if (!curves::IsKnownCrossoverCode(crossover.code) ||
        curves::IsHighPassCode(crossover.code) != highPass) {
        return false;
    }
    curves::CrossoverLevels(table, crossover.code, crossover.frequency, scratch);
    AddTo(sum, scratch);
    return true;
}

bool AddBandLevels(const Band& band, const curves::ColumnTable& table, std::span<double> scratch,
                   std::span<double> sum) {
    curves::BandLevels(table, band.shape, band.frequency, band.gainDb, band.q, scratch);
    // Such a band is left out rather than turning the whole sum into NaN.
    if (!std::all_of(scratch.begin(), scratch.end(), [](double v) { return std::isfinite(v); })) {
        return false;
    }
    AddTo(sum, scratch);
    return true;
}

// The caller may pass null for flat when it needs only the curve.
std::vector<double> OutputLevels(const OutputEq& eq, const curves::ColumnTable& table,
                                 FlatParts* flat) {
    const auto width = static_cast<std::size_t>(table.Width());
    std::vector<double> sum(width, 0.0);
    std::vector<double> scratch(width, 0.0);
    FlatParts parts;
    parts.highPass = !AddCrossoverLevels(eq.highPass, true, table, scratch, sum);
    parts.lowPass = !AddCrossoverLevels(eq.lowPass, false, table, scratch, sum);
    for (int b = 0; b < slot_map::kBandCount; ++b) {
        if (!AddBandLevels(eq.bands[static_cast<std::size_t>(b)], table, scratch, sum)) {
            parts.bands.push_back(b);
        }
    }
    if (flat != nullptr) *flat = std::move(parts);
    return sum;
}

}  // namespace qv::eq_exchange
