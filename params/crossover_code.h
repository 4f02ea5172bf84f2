#pragma once

#include <array>
#include <optional>

// The crossover filter kind slot combines the filter type list and the slope list into one code:
// slope base + 2 * type, plus 1 for the low-pass filter. High-pass codes are therefore even,
// low-pass codes odd.

namespace qv {

inline constexpr int kCrossoverTypeCount = 3;  // 0 Butterworth, 1 Bessel, 2 Linkwitz
inline constexpr int kCrossoverTypeButterworth = 0;
inline constexpr int kCrossoverTypeBessel = 1;
inline constexpr int kCrossoverTypeLinkwitz = 2;

// Slope list indices 0..7 are 6, 12, 18, 24, 30, 36, 42 and 48 dB/Oct; index 8 is "OFF".
inline constexpr int kCrossoverSlopeCount = 9;
inline constexpr int kCrossoverSlopeOff = 8;
inline constexpr std::array<int, kCrossoverSlopeCount> kCrossoverSlopeBases{40, 8,  14, 20, 46,
                                                                            52, 58, 26, 64};

struct CrossoverChoice {
    int type;   // 0..2
    int slope;  // 0..8

    bool operator==(const CrossoverChoice&) const = default;
};

// Nothing when the type or slope index is outside its list (e.g. a list with no selection), so
// the caller writes nothing rather than a code the processor does not know.
std::optional<int> EncodeCrossover(CrossoverChoice choice, bool lowPass);

// Nothing for a code of the other filter (odd for high-pass, even for low-pass) or any number
// that is not a crossover code; the caller then leaves its lists as they are.
std::optional<CrossoverChoice> DecodeCrossover(int code, bool lowPass);

}  // namespace qv
