/*
 * Measures how far two equaliser responses lie apart, in dB. FidelityTable chooses the
 * frequencies, AddRequestedLevels is called once per filter to build up a summed response on them,
 * and LargestDifference compares two such sums. Adding levels in dB stands for running the filters
 * one after another, and the spans and the table must share one order of points.
 */
#include "eq_exchange/fidelity.h"

#include <algorithm>
#include <cmath>

namespace qv::eq_exchange {

curves::ColumnTable FidelityTable(int points, std::span<const double> centres) {
    std::vector<double> frequencies;
    const double ratio = std::log(kFidelityTo / kFidelityFrom);
    for (int i = 0; i < points; ++i) {
        // The guard avoids dividing by zero for a single point, which then lies at 20 Hz. Three
        // points give 20, about 632.5 and 20000 Hz.
        const double fraction = points > 1 ? static_cast<double>(i) / (points - 1) : 0.0;
        frequencies.push_back(kFidelityFrom * std::exp(ratio * fraction));
    }
    // The exponential of a logarithm can miss the end by a rounding error, so it is set exactly.
    if (points > 1) frequencies.back() = kFidelityTo;
    // Centres follow the grid, so the list is not in ascending order and can repeat a frequency.
    for (double centre : centres) {
        if (centre >= kFidelityFrom && centre <= kFidelityTo) frequencies.push_back(centre);
    }
    return curves::ColumnTable(std::span<const double>(frequencies));
}

void AddRequestedLevels(const RequestedFilter& filter, const curves::ColumnTable& table,
                        std::span<double> scratch, std::span<double> sum) {
    // Clears what the previous filter left, as the caller reuses one scratch buffer.
    std::fill(scratch.begin(), scratch.end(), 0.0);
    // The second-order sections are designed from Q squared: Q 0.7071 gives 0.5.
    const double p = filter.q * filter.q;
    switch (filter.kind) {
        case FilterKind::kPeaking:
        case FilterKind::kLowShelf:
        case FilterKind::kHighShelf:
            curves::BandLevels(table, ShapeOf(filter.kind), filter.frequency, filter.gainDb,
                               filter.q, scratch);
            break;
        case FilterKind::kHighPass:
            curves::AddSectionLevels(
                table, curves::DesignSection(curves::SectionKind::HP2, filter.frequency, p), 1,
                scratch);
            break;
        case FilterKind::kLowPass:
            curves::AddSectionLevels(
                table, curves::DesignSection(curves::SectionKind::LP2, filter.frequency, p), 1,
                scratch);
            break;
        case FilterKind::kHighPass1:
            curves::AddSectionLevels(
                table, curves::DesignSection(curves::SectionKind::HP1, filter.frequency, 0), 1,
                scratch);
            break;
        case FilterKind::kLowPass1:
            curves::AddSectionLevels(
                table, curves::DesignSection(curves::SectionKind::LP1, filter.frequency, 0), 1,
                scratch);
            break;
    }
    // Runs over the length of sum, so scratch must be at least as long.
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += scratch[i];
}

Difference LargestDifference(std::span<const double> a, std::span<const double> b,
                             const curves::ColumnTable& table) {
    Difference largest;
    const std::size_t n = std::min({a.size(), b.size(), static_cast<std::size_t>(table.Width())});
    // The strict comparison keeps the first of equal maxima. Once a NaN is held nothing replaces
    // it: 0.2, NaN, 5 reports the NaN and its frequency.
    for (std::size_t i = 0; i < n; ++i) {
        const double difference = std::fabs(a[i] - b[i]);
        // A NaN (no finite response at some point) must not hide behind a comparison.
        if (difference > largest.db || (std::isnan(difference) && !std::isnan(largest.db))) {
            largest = {difference, table.Frequency(static_cast<int>(i))};
        }
    }
    return largest;
}

}  // namespace qv::eq_exchange
