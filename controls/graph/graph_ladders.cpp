#include "controls/graph/graph_ladders.h"

#include <algorithm>
#include <cmath>

namespace qv::graph {

namespace {
constexpr int kHandleSteps = 101;
}  // namespace

std::optional<int> GraphFreqIndex(double hz) {
    for (std::size_t i = 0; i < kGraphFreqSearchCount; ++i) {
        if (GraphFreqTable[i] >= hz) return static_cast<int>(i);
    }
    return std::nullopt;
}

double SnapGraphFrequency(double hz) {
    if (hz < GraphFreqTable[0]) return GraphFreqTable[0];
    const std::optional<int> index = GraphFreqIndex(hz);
    return index ? GraphFreqTable[*index] : kAboveLadderFreq;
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
