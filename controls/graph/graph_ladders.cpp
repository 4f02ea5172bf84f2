#include "controls/graph/graph_ladders.h"

#include <algorithm>
#include <cmath>

namespace qv::graph {

namespace {
constexpr int kHandleSteps = 101;
}  // namespace

double SnapPointFrequency(double hz) {
    return SnapBandFrequency(hz);
}

double StepPointFrequency(double hz, int steps) {
    const int last = static_cast<int>(kBandFreqCount) - 1;
    return FreqTable[static_cast<std::size_t>(std::clamp(BandFreqIndex(hz) + steps, 0, last))];
}

double SnapGraphQ(double q) {
    // The band controls' own snapping: the ladder starts at 0.4 and ends at 128, and a NaN gives
    // the lowest Q.
    return QTable[static_cast<std::size_t>(BandQIndex(q))];
}

int QHandleDistance(double q) {
    const double whole = std::trunc(q);
    int i = 1;
    while (i < kHandleSteps && !(whole <= QTable[i])) ++i;
    const int n = i - 1;
    return static_cast<int>(std::trunc(100.0 - n * 100.0 / kHandleSteps + 24.0));
}

double QOfHandleStep(int step) {
    return QTable[std::clamp(step, 0, kHandleSteps)];
}

}  // namespace qv::graph
