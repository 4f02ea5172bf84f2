/*
 * Builds the state a reset processor starts from, as raw 16-bit slot values, together with its
 * mode names. DefaultSlotValues begins with all slots at zero and writes each setting through Put,
 * already encoded, so a slot that is not written here stays 0. PutOutputGroup covers the settings
 * that repeat for each output group.
 */
#include "sim/processor_defaults.h"

#include "params/params.h"

namespace qv {
namespace {

using namespace slot_map;

// Settings the factory chose for the processor; the program only ever sees their encodings.
constexpr int kNotchPoints = 12;
constexpr double kNotchDepthDb = -12.0;
constexpr double kShiftAmountHz = 3.0;
constexpr double kLimiterRatio = 10.0;
constexpr double kLimiterReleaseMs = 50.0;
constexpr int kLimiterAttack = 4;
constexpr double kLimiterThresholdDbu = 0.0;
constexpr int kMasterPosition = 80;
constexpr int kFullRouteLevel = 100;
constexpr double kCrossoverLowEndHz = 20.0;
constexpr double kCrossoverHighEndHz = 20000.0;

// Keeps the low 16 bits, so a negative code is stored as its two's complement: -1 becomes 65535.
// The slot indexes the array directly and must be below kSlotCount.
void Put(SlotValues& v, int slot, int value) {
    v[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(value & 0xFFFF);
}

void PutOutputGroup(SlotValues& v, int group) {
    Put(v, EqOnSlot(group), 1);
    Put(v, LimiterRatioSlot(group), EncodeTenths(kLimiterRatio));
    Put(v, LimiterReleaseSlot(group), EncodeTenths(kLimiterReleaseMs));
    Put(v, LimiterAttackSlot(group), kLimiterAttack);
    Put(v, LimiterThresholdSlot(group), EncodeOffsetTenths(kLimiterThresholdDbu));

    // "OFF" is a slope of its own, so an unused crossover still carries a valid code and
    // frequency: the high-pass sits at the bottom of the band, the low-pass at the top.
    const int offBase = kCrossoverSlopeBases[kCrossoverSlopeOff];
    Put(v, HighPassKindSlot(group), offBase);
    Put(v, HighPassFreqSlot(group), EncodeFrequency(kCrossoverLowEndHz));
    // The low-pass code is the slope's base plus one, the high-pass code the base itself.
    Put(v, LowPassKindSlot(group), offBase + 1);
    Put(v, LowPassFreqSlot(group), EncodeFrequency(kCrossoverHighEndHz));

    for (int band = 0; band < kBandCount; ++band) {
        const double hz = kBandDefaultFrequencies[static_cast<std::size_t>(band)];
        Put(v, BandShapeSlot(group, band), kShapePeaking);
        // Snapped before encoding, so the slot holds the frequency SnapBandFrequency yields, not
        // the raw table entry.
        Put(v, BandFreqSlot(group, band), EncodeFrequency(SnapBandFrequency(hz)));
        Put(v, BandGainSlot(group, band), EncodeOffsetTenths(0.0));
        Put(v, BandQSlot(group, band), EncodeQ(kBandStartQ));
    }
}

}  // namespace

SlotValues DefaultSlotValues() {
    SlotValues v{};
    Put(v, kSlotIdentity, kSimModel);

    Put(v, kSlotNotchPass, 0);
    Put(v, kSlotNotchPoints, kNotchPoints);
    Put(v, kSlotDetectSpeed, kDetectDefault);
    Put(v, kSlotNotchDepth, EncodeOffsetTenths(kNotchDepthDb));
    Put(v, kSlotShiftOn, 0);
    Put(v, kSlotShiftAmount, EncodeTenths(kShiftAmountHz));

    Put(v, kSlotMasterVolume, EncodeMasterVolume({kMasterPosition, true}));
    Put(v, kSlotGainStep, 0);

    // Only routes 0 to 0 and 1 to 1 are written; the crossed ones keep the raw value 0.
    Put(v, RouteSlot(0, 0), EncodeRoute(kFullRouteLevel));
    Put(v, RouteSlot(1, 1), EncodeRoute(kFullRouteLevel));

    for (int group = 0; group < kOutputGroupCount; ++group) PutOutputGroup(v, group);

    Put(v, kSlotCurrentMode, 1);
    return v;
}

std::array<std::string, kModeCount> DefaultModeNames() {
    // The array's size is fixed by kModeCount: an extra name fails to compile, but a missing one
    // silently becomes an empty string.
    return {"Speech",          "Music Playback", "Live Stage",
            "Conference Room", "Worship Hall",   "Outdoor PA"};
}

}  // namespace qv
