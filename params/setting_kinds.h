#pragma once

// The kinds of value the named settings hold: for each kind its unit, how its slot encodes it,
// and which values it may take (a ladder of engineering values or a short list of choices).
//
// A kind works on the "part" of a slot that belongs to it. Most kinds own their slot and the
// part is the slot value itself; the crossover type and slope share the crossover code, the
// master volume and its switch share slot 8, a route level is the level inside the route word.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qv {

enum class SettingKind : std::uint8_t {
    kBandShape,      // 5 high shelf, 6 low shelf, 7 peaking
    kFrequency,      // a frequency of the ladder, 20 Hz .. 20 kHz
    kBandGain,       // -24.0 .. +12.0 dB
    kBandQ,          // a Q of the ladder, 0.4 .. 128
    kHighPassKind,   // the whole crossover code: filter type and slope in one
    kHighPassType,   // Butterworth, Bessel or Linkwitz: part of the code
    kHighPassSlope,  // 6 .. 48 dB/Oct or off: part of the code
    kLowPassKind,
    kLowPassType,
    kLowPassSlope,
    kLimiterThreshold,  // -30.0 .. +6.0 dBu
    kLimiterAttack,     // multiplier 2, 4, 6, 8, 16, 32
    kLimiterRelease,    // a release time of the ladder, 0.3 .. 100 ms
    kLimiterRatio,      // 1.0 .. 100.0
    kEqOn,              // 1 equaliser on, 0 bypassed
    kRouteLevel,        // 0 not routed, else level 1..100
    kNotchOn,           // the slot holds "notch pass": 0 notches on, 1 bypassed
    kNotchPoints,       // 1 .. 50
    kNotchDepth,        // -30 .. -6 dB in whole decibels
    kDetectSpeed,       // 0 fast, 1 default, 2 slow
    kShiftOn,           // 1 frequency shift on
    kShiftAmount,       // 1.0 .. 8.0 Hz
    kClearNotches,      // a command: 1 forgets the learned notch points
    kNotchPointsInUse,  // reported by the processor: left count in bits 8..15, right in 0..7
    kMasterVolume,      // fader position 0..100, sharing slot 8 with the switch
    kMasterOn,          // the switch at the master fader's end: 500 added to slot 8 while on
    kGainStep,          // fader position 0..7, 3 dB a step
    kJoint,             // no slot of its own: output 2 mirrors output 1 in every "Joint" pair
    kRawSlot,           // a slot without a setting of its own: its plain value
};

// How a kind's values are listed.
enum class ValueForm : std::uint8_t {
    kLadder,  // numbers in a unit: Ladder() lists them
    kChoice,  // words: Choices() lists the parts
    kCounts,  // two counts, left and right, one byte each
    kPlain,   // any slot value 0..65535
    kJoint,   // on or off, read from the mirrored pairs
};

// One value a ladder kind may take: the engineering value (in the kind's unit) and its part.
struct LadderEntry {
    double value;
    int part;
};

// The largest value a slot carries: only 16 bits travel.
inline constexpr int kMaxSlotValue = 0xFFFF;

ValueForm FormOf(SettingKind kind);
// The kinds of the low-pass crossover's code (odd codes), against the high-pass's (even ones).
bool IsLowPassKind(SettingKind kind);
// "Hz", "dB", "dBu", "ms", "Q"..., empty for words and plain numbers.
std::string_view UnitOf(SettingKind kind);
// How the slot holds the value, in a few words ("dB × 10 + 500").
std::string_view EncodingOf(SettingKind kind);

// The values of a ladder kind in ascending order, each once; empty for other forms.
std::span<const LadderEntry> Ladder(SettingKind kind);
// The parts of a choice kind in the order they are listed; empty for other forms.
std::span<const int> Choices(SettingKind kind);

// The kind's part of a slot value; nothing when the value is no valid encoding of the kind (a
// band shape of 0, an odd high-pass code, a route word of 300).
std::optional<int> PartOf(SettingKind kind, int slotValue);
// The slot value with the kind's part replaced. The rest of a shared slot is kept; when the slot
// holds no valid encoding, the rest is taken from the defaults (a Butterworth filter switched
// off, a master fader at 0 with its switch on).
int WithPart(SettingKind kind, int slotValue, int part);

}  // namespace qv
