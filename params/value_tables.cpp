#include "params/value_tables.h"

#include <algorithm>
#include <cmath>

namespace qv {

int IndexNotBelow(std::span<const double> table, double value) {
    if (table.empty() || std::isnan(value)) return 0;
    // A plain scan rather than a binary search: the rule holds for any table, sorted or not.
    const auto found =
        std::find_if(table.begin(), table.end(), [value](double entry) { return entry >= value; });
    if (found == table.end()) return static_cast<int>(table.size()) - 1;
    return static_cast<int>(found - table.begin());
}

int BandFreqIndex(double hz) {
    return IndexNotBelow(std::span(FreqTable).first(kBandFreqCount), hz);
}

int BandQIndex(double q) {
    return IndexNotBelow(std::span(QTable).first(kBandQCount), q);
}

int ReleaseEditIndex(double ms) {
    return IndexNotBelow(std::span(ReleaseTable).first(kReleaseEditCount), ms);
}

double SnapBandFrequency(double hz) {
    return FreqTable[static_cast<std::size_t>(BandFreqIndex(hz))];
}

}  // namespace qv
