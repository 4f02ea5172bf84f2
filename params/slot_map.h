#pragma once

// Which parameter slot holds which setting of the processor: the one description of the slot
// layout. The "Joint" mirror pairs (join_pairs.h) and the page items (page_items.h) are derived
// from it.
//
// Output groups are numbered 0 and 1, bands 0..14, inputs 0 and 1.

#include <array>

namespace qv {

inline constexpr int kSlotCount = 275;

// Slots the link code itself treats specially.
inline constexpr int kSlotIdentity = 0;      // read by every connect; holds the model code
inline constexpr int kSlotMasterVolume = 8;  // shown on the main window's faders
inline constexpr int kSlotCurrentMode = 159;
inline constexpr int kSlotModeCommand = 160;
inline constexpr int kSlotGainStep = 161;
inline constexpr int kSlotKeepAlive = 270;

}  // namespace qv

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

// A run of consecutive slots that belongs to one output group: output group 0's run starts at
// `first`, output group 1's identical run `stride` slots later.
struct GroupBlock {
    int first;
    int count;
    int stride;

    constexpr int Slot(int group, int offset) const { return first + group * stride + offset; }
};

// Equaliser on (1) or bypassed (0).
inline constexpr GroupBlock kEqOnBlock{9, 1, 1};
// The route words into one output: from input 0, then from input 1.
inline constexpr GroupBlock kRouteBlock{11, kInputCount, kInputCount};
// Limiter: ratio, release, attack, threshold.
inline constexpr GroupBlock kLimiterBlock{15, 4, 4};
// Crossovers: high-pass kind and frequency, two slots this program does not use, low-pass kind
// and frequency, two more unused. The unused ones are still mirrored by "Joint".
inline constexpr GroupBlock kCrossoverBlock{23, 8, 8};
// Equaliser bands: shape, frequency, gain and Q of band 0, then of band 1, and so on.
inline constexpr int kBandStride = 4;
inline constexpr GroupBlock kBandBlock{39, kBandCount * kBandStride, kBandCount * kBandStride};

// Every per-group run, in slot order.
inline constexpr std::array<GroupBlock, 5> kGroupBlocks{kEqOnBlock, kRouteBlock, kLimiterBlock,
                                                        kCrossoverBlock, kBandBlock};

inline constexpr int kFirstBandSlot = kBandBlock.first;

constexpr int EqOnSlot(int group) {
    return kEqOnBlock.Slot(group, 0);
}

// Route word of input `input` to output `output`: slots 11..14 in the order in1->out1,
// in2->out1, in1->out2, in2->out2.
constexpr int RouteSlot(int input, int output) {
    return kRouteBlock.Slot(output, input);
}

constexpr int LimiterRatioSlot(int group) {
    return kLimiterBlock.Slot(group, 0);
}
constexpr int LimiterReleaseSlot(int group) {
    return kLimiterBlock.Slot(group, 1);
}
constexpr int LimiterAttackSlot(int group) {
    return kLimiterBlock.Slot(group, 2);
}
constexpr int LimiterThresholdSlot(int group) {
    return kLimiterBlock.Slot(group, 3);
}

constexpr int HighPassKindSlot(int group) {
    return kCrossoverBlock.Slot(group, 0);
}
constexpr int HighPassFreqSlot(int group) {
    return kCrossoverBlock.Slot(group, 1);
}
constexpr int LowPassKindSlot(int group) {
    return kCrossoverBlock.Slot(group, 4);
}
constexpr int LowPassFreqSlot(int group) {
    return kCrossoverBlock.Slot(group, 5);
}

// The four slots of equaliser band `band` (0..14) of one output group.
enum class BandField : int { kShape = 0, kFreq = 1, kGain = 2, kQ = 3 };
constexpr int BandSlot(int group, int band, BandField field) {
    return kBandBlock.Slot(group, band * kBandStride + static_cast<int>(field));
}
constexpr int BandShapeSlot(int group, int band) {
    return BandSlot(group, band, BandField::kShape);
}
constexpr int BandFreqSlot(int group, int band) {
    return BandSlot(group, band, BandField::kFreq);
}
constexpr int BandGainSlot(int group, int band) {
    return BandSlot(group, band, BandField::kGain);
}
constexpr int BandQSlot(int group, int band) {
    return BandSlot(group, band, BandField::kQ);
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

// The layout must leave the mode slots, the gain step and the keep-alive alone.
static_assert(BandQSlot(kOutputGroupCount - 1, kBandCount - 1) < kSlotCurrentMode);
static_assert(kSlotNotchPointsInUse > kSlotGainStep && kSlotKeepAlive < kSlotCount);

}  // namespace qv::slot_map
