#pragma once

// The ranges the pages give their controls. Values outside them never come from a control; a
// value from the processor is clamped or snapped by the control that shows it.

namespace qv {

struct ValueRange {
    double min;
    double max;
    double step;
};

inline constexpr ValueRange kBandGainRange{-24.0, 12.0, 0.1};         // dB
inline constexpr ValueRange kLimiterThresholdRange{-30.0, 6.0, 0.1};  // dBu
inline constexpr ValueRange kLimiterRatioRange{1.0, 100.0, 0.1};
inline constexpr ValueRange kShiftAmountRange{1.0, 8.0, 0.1};    // Hz
inline constexpr ValueRange kNotchDepthRange{-30.0, -6.0, 1.0};  // dB
inline constexpr ValueRange kNotchPointsRange{1.0, 50.0, 1.0};
inline constexpr ValueRange kRouteLevelRange{0.0, 100.0, 1.0};
inline constexpr ValueRange kMasterVolumeRange{0.0, 100.0, 1.0};  // fader track position
inline constexpr ValueRange kGainStepRange{0.0, 7.0, 1.0};        // fader track position
inline constexpr double kGainStepDbPerPosition = 3.0;

}  // namespace qv
