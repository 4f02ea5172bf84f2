/*
 * Turns a type and slope into one code and back; decoding searches for the slope whose six codes
 * include the given one, which is unambiguous because those ranges do not overlap.
 */
#include "params/crossover_code.h"

namespace qv {

std::optional<int> EncodeCrossover(CrossoverChoice choice, bool lowPass) {
    if (choice.type < 0 || choice.type >= kCrossoverTypeCount) return std::nullopt;
    if (choice.slope < 0 || choice.slope >= kCrossoverSlopeCount) return std::nullopt;
    return kCrossoverSlopeBases[static_cast<std::size_t>(choice.slope)] + 2 * choice.type +
           (lowPass ? 1 : 0);
}

std::optional<CrossoverChoice> DecodeCrossover(int code, bool lowPass) {
    if (code < 0) return std::nullopt;
    const int evenCode = code - (lowPass ? 1 : 0);
    if (evenCode % 2 != 0) return std::nullopt;
    for (int slope = 0; slope < kCrossoverSlopeCount; ++slope) {
        const int offset = evenCode - kCrossoverSlopeBases[static_cast<std::size_t>(slope)];
        // Low-pass 17 becomes 16; base 14 leaves offset 2, so type 1, slope 2.
        if (offset >= 0 && offset < 2 * kCrossoverTypeCount)
            return CrossoverChoice{offset / 2, slope};
    }
    return std::nullopt;
}

}  // namespace qv
