#pragma once

#include <array>

// How engineering values (hertz, decibels, Q, milliseconds, list choices) become the integers
// held in the parameter slots, and back. Only the low 16 bits of a slot travel to the processor.

namespace qv {

// The double-to-integer step shared by every encoding: truncation toward zero, except that a
// value within 1e-6 of an integer counts as that integer. Values the controls hold are reached by
// decimal arithmetic (1.2 - 0.1 is 1.0999999999999999 in double), and a plain truncation of such a
// product would send one less than the value shown. NaN gives 0; values beyond the int range are
// clamped to it.
int TruncateToInt(double value);

// Frequencies of 100 Hz and more travel as whole hertz; lower ones as tenths of a hertz with bit 15
// set, so 20.6 Hz is 0x8000 + 206.
inline constexpr int kFreqTenthsFlag = 0x8000;
inline constexpr double kWholeHertzFrom = 100.0;
// Frequencies are shown the way they travel: with one decimal below kWholeHertzFrom, as whole
// hertz from there on.
constexpr int FrequencyDecimals(double hz) {
    return hz < kWholeHertzFrom ? 1 : 0;
}
int EncodeFrequency(double hz);
double DecodeFrequency(int value);

// Band gain (dB), limiter threshold (dBu) and notch depth (dB): tenths with an offset of 500, so
// -24.0 dB is 260 and 0 dB is 500.
inline constexpr int kTenthsOffset = 500;
int EncodeOffsetTenths(double x);
double DecodeOffsetTenths(int value);

// Band Q in hundredths: 0.42 is 42.
int EncodeQ(double q);
double DecodeQ(int value);

// Limiter ratio, limiter release (ms) and frequency shift (Hz) in tenths.
int EncodeTenths(double x);
double DecodeTenths(int value);

// Route word of one input-to-output route: level * 256 + 1 while routed (level 1..100), 0 when
// not. The level sits in bits 8..15; any word below 256 means "not routed".
int EncodeRoute(int level);
int DecodeRouteLevel(int value);  // 0 when not routed
bool IsRouted(int value);

// Notch points the processor is using, per channel, as reported in one slot.
struct NotchPointsInUse {
    int left;   // bits 8..15
    int right;  // bits 0..7
};
NotchPointsInUse DecodeNotchPointsInUse(int value);

// Limiter attack: the list "Atk*2" .. "Atk*32" holds indices 0..5, the slot the multiplier.
inline constexpr std::array<int, 6> kAttackMultipliers{2, 4, 6, 8, 16, 32};
int AttackFromIndex(int index);       // an index outside 0..5 counts as 0
int AttackIndexFromValue(int value);  // a value not in the list selects index 0

// Master volume fader: track position 0..100, plus 500 while the fader's toggle is on.
inline constexpr int kMasterToggleOffset = 500;
struct MasterVolume {
    int position;
    bool toggleOn;
};
int EncodeMasterVolume(MasterVolume volume);
MasterVolume DecodeMasterVolume(int value);

}  // namespace qv
