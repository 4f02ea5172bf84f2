#include "params/encodings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Far above the rounding error of any product of a control value (at most a few units in the
// 12th decimal place) and far below the 0.1 resolution of the values themselves.
constexpr double kIntegerTolerance = 1e-6;

}  // namespace

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    const double nearest = std::round(value);
    const double whole =
        std::fabs(value - nearest) <= kIntegerTolerance ? nearest : std::trunc(value);
    // Converting a double outside the int range is undefined; no control holds such a value,
    // but a typed number can be anything.
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(whole, kMin, kMax));
}

int EncodeFrequency(double hz) {
    if (hz >= kWholeHertzFrom) return TruncateToInt(hz);
    return kFreqTenthsFlag + TruncateToInt(hz * 10.0);
}

double DecodeFrequency(int value) {
    if (value < kFreqTenthsFlag) return value;
    return (value - kFreqTenthsFlag) / 10.0;
}

int EncodeOffsetTenths(double x) {
    return TruncateToInt(x * 10.0 + kTenthsOffset);
}

double DecodeOffsetTenths(int value) {
    return (value - kTenthsOffset) / 10.0;
}

int EncodeQ(double q) {
    return TruncateToInt(q * 100.0);
}

double DecodeQ(int value) {
    return value / 100.0;
}

int EncodeTenths(double x) {
    return TruncateToInt(x * 10.0);
}

double DecodeTenths(int value) {
    return value / 10.0;
}

int EncodeRoute(int level) {
    return level > 0 ? level * 256 + 1 : 0;
}

bool IsRouted(int value) {
    return value >= 256;
}

int DecodeRouteLevel(int value) {
    if (!IsRouted(value)) return 0;
    return static_cast<int>((static_cast<unsigned>(value) >> 8) & 0xFFu);
}

NotchPointsInUse DecodeNotchPointsInUse(int value) {
    const auto bits = static_cast<unsigned>(value);
    return {static_cast<int>((bits >> 8) & 0xFFu), static_cast<int>(bits & 0xFFu)};
}

int AttackFromIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kAttackMultipliers.size())) index = 0;
    return kAttackMultipliers[static_cast<std::size_t>(index)];
}

int AttackIndexFromValue(int value) {
    const auto* found = std::find(kAttackMultipliers.begin(), kAttackMultipliers.end(), value);
    if (found == kAttackMultipliers.end()) return 0;
    return static_cast<int>(found - kAttackMultipliers.begin());
}

int EncodeMasterVolume(MasterVolume volume) {
    return volume.position + (volume.toggleOn ? kMasterToggleOffset : 0);
}

MasterVolume DecodeMasterVolume(int value) {
    if (value >= kMasterToggleOffset) return {value - kMasterToggleOffset, true};
    return {value, false};
}

}  // namespace qv
