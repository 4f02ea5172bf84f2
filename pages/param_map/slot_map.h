#pragma once

// Which parameter slot holds which setting of the processor.
//
// The slots the link code itself treats specially (identity, faders, mode slots, keep-alive) are
// named once, by the parameter table, and only brought into this namespace here.
//
// Output groups are numbered 0 and 1, bands 0..14. Every output-group-0 slot has a twin in group 1
// at a fixed distance, the same pairs the "Joint" mirror uses.

#include "link/param_table.h"

namespace qv::slot_map {

using ::qv::kSlotCount;
using ::qv::kSlotCurrentMode;
using ::qv::kSlotGainStep;
using ::qv::kSlotIdentity;
using ::qv::kSlotKeepAlive;
using ::qv::kSlotMasterVolume;
using ::qv::kSlotModeCommand;

inline constexpr int kOutputGroupCount = 2;
inline constexpr int kBandCount = 15;
inline constexpr int kInputCount = 2;

// Shared settings.
inline constexpr int kSlotNotchPass = 1;           // 1 = feedback notches bypassed
inline constexpr int kSlotNotchPoints = 2;         // 1..50
inline constexpr int kSlotDetectSpeed = 3;         // list index: 0 fast, 1 default, 2 slow
inline constexpr int kSlotNotchDepth = 4;          // dB, offset-500 tenths
inline constexpr int kSlotShiftOn = 5;             // frequency shift switch
inline constexpr int kSlotShiftAmount = 6;         // Hz in tenths
inline constexpr int kSlotClearNotches = 7;        // 1 = forget the learned notch points
inline constexpr int kSlotNotchPointsInUse = 168;  // L count in bits 8..15, R in bits 0..7

// Distances from an output-group-0 slot to its group-1 twin.
inline constexpr int kEqOnGroupStride = 1;
inline constexpr int kLimiterGroupStride = 4;
inline constexpr int kCrossoverGroupStride = 8;
inline constexpr int kBandGroupStride = 60;
inline constexpr int kBandStride = 4;  // shape, frequency, gain, Q of one band

inline constexpr int kFirstBandSlot = 39;

// Equaliser on (1) or bypassed (0).
constexpr int EqOnSlot(int group) {
    return 9 + group * kEqOnGroupStride;
}

// Route word of input `input` (0 or 1) to output `output` (0 or 1): slots 11..14 in the order
// in1->out1, in2->out1, in1->out2, in2->out2.
constexpr int RouteSlot(int input, int output) {
    return 11 + input + kInputCount * output;
}

// Limiter of one output group.
constexpr int LimiterRatioSlot(int group) {
    return 15 + group * kLimiterGroupStride;
}
constexpr int LimiterReleaseSlot(int group) {
    return 16 + group * kLimiterGroupStride;
}
constexpr int LimiterAttackSlot(int group) {
    return 17 + group * kLimiterGroupStride;
}
constexpr int LimiterThresholdSlot(int group) {
    return 18 + group * kLimiterGroupStride;
}

// Crossover filters of one output group. Slots 25, 26, 29, 30 (and their twins) carry no setting
// of this program but are still mirrored by "Joint".
constexpr int HighPassKindSlot(int group) {
    return 23 + group * kCrossoverGroupStride;
}
constexpr int HighPassFreqSlot(int group) {
    return 24 + group * kCrossoverGroupStride;
}
constexpr int LowPassKindSlot(int group) {
    return 27 + group * kCrossoverGroupStride;
}
constexpr int LowPassFreqSlot(int group) {
    return 28 + group * kCrossoverGroupStride;
}

// Equaliser band `band` (0..14) of one output group.
constexpr int BandShapeSlot(int group, int band) {
    return kFirstBandSlot + group * kBandGroupStride + band * kBandStride;
}
constexpr int BandFreqSlot(int group, int band) {
    return BandShapeSlot(group, band) + 1;
}
constexpr int BandGainSlot(int group, int band) {
    return BandShapeSlot(group, band) + 2;
}
constexpr int BandQSlot(int group, int band) {
    return BandShapeSlot(group, band) + 3;
}

// Band filter shapes as the processor numbers them. Any other received value is kept as it is
// and drawn as peaking.
inline constexpr int kShapeHighShelf = 5;
inline constexpr int kShapeLowShelf = 6;
inline constexpr int kShapePeaking = 7;

// Detection speed list indices.
inline constexpr int kDetectFast = 0;
inline constexpr int kDetectDefault = 1;
inline constexpr int kDetectSlow = 2;

}  // namespace qv::slot_map
