#include "eq_exchange/snapping.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "params/value_ranges.h"
#include "params/value_tables.h"

namespace qv::eq_exchange {
namespace {

// The nearest entry on a log scale of an ascending ladder (repeated entries at its end are
// harmless: the first of them is found).
Snapped NearestOnLog(std::span<const double> ladder, double value) {
    if (!(value > ladder.front())) return {ladder.front(), value < ladder.front()};
    if (value >= ladder.back()) return {ladder.back(), value > ladder.back()};
    const auto above = std::lower_bound(ladder.begin(), ladder.end(), value);
    const double upper = *above;
    const double lower = *(above - 1);
    // Compare value / lower with upper / value without logarithms: value² against their product.
    return {value * value <= lower * upper ? lower : upper, false};
}

}  // namespace

Snapped SnapFrequency(double hz) {
    return NearestOnLog(std::span(FreqTable).first(kBandFreqCount), hz);
}

Snapped SnapQ(double q) {
    return NearestOnLog(std::span(QTable).first(kBandQCount), q);
}

Snapped SnapGain(double db) {
    const double tenths = std::round(db * 10.0) / 10.0;
    const double clamped = std::clamp(tenths, kBandGainRange.min, kBandGainRange.max);
    return {clamped, clamped != tenths};
}

}  // namespace qv::eq_exchange
