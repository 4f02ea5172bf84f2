/*
 * Checks both directions between a crossover choice, a pair of type and slope indexes, and the one
 * number that stands for it. The lowPass flag goes into each call because the two filters use
 * separate codes: even for high-pass, odd for low-pass. Fixed pairs anchor the numbering first,
 * then a sweep over all choices compares the codes produced with a set built from the number
 * ranges alone.
 */
#include "params/crossover_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace qv {
namespace {

TEST(CrossoverCode, EncodesTypeSlopeAndFilter) {
    struct Case {
        CrossoverChoice choice;
        bool lowPass;
        int code;
    };
    const Case cases[] = {
        {{kCrossoverTypeButterworth, 3}, false, 20},               // 24dB/Oct
        {{kCrossoverTypeLinkwitz, kCrossoverSlopeOff}, true, 69},  // "OFF"
        {{kCrossoverTypeBessel, 0}, false, 42},                    // 6dB/Oct
        {{kCrossoverTypeButterworth, 1}, false, 8},                // 12dB/Oct
        {{kCrossoverTypeLinkwitz, 7}, true, 31},                   // 48dB/Oct
    };
    // Both directions are compared with a fixed number, since a round trip alone would also pass
    // if two codes were swapped consistently.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCrossover(c.choice, c.lowPass), c.code) << c.code;
        EXPECT_EQ(DecodeCrossover(c.code, c.lowPass), c.choice) << c.code;
    }
}

TEST(CrossoverCode, NoCodeForAnIndexOutsideTheLists) {
    // Each bad choice has one index just outside its list: types run 0..2 and slopes 0..8.
    for (CrossoverChoice bad : {CrossoverChoice{-1, 0}, CrossoverChoice{3, 0},
                                CrossoverChoice{0, -1}, CrossoverChoice{0, 9}}) {
        EXPECT_EQ(EncodeCrossover(bad, false), std::nullopt);
        EXPECT_EQ(EncodeCrossover(bad, true), std::nullopt);
    }
}

// High-pass codes are the even numbers 8..30 and 40..68, low-pass codes the odd 9..31 and
// 41..69. Every other number, including the other filter's codes, decodes to nothing, and every
// choice survives the trip through its code.
TEST(CrossoverCode, DecodesExactlyTheCodesOfItsFilter) {
    for (bool lowPass : {false, true}) {
        std::set<int> expected;
        for (int c = 8; c <= 31; ++c) expected.insert(c);
        for (int c = 40; c <= 69; ++c) expected.insert(c);
        // For the high-pass filter this drops the odd numbers, leaving 12 from 8..31 and 15 from
        // 40..69: 27 codes for 3 types by 9 slopes.
        std::erase_if(expected, [lowPass](int c) { return (c % 2 == 1) != lowPass; });

        std::set<int> encoded;
        for (int type = 0; type < kCrossoverTypeCount; ++type) {
            for (int slope = 0; slope < kCrossoverSlopeCount; ++slope) {
                const CrossoverChoice choice{type, slope};
                const auto code = EncodeCrossover(choice, lowPass);
                // Ends the test here on an empty result, so that the dereferences below stay
                // valid.
                ASSERT_TRUE(code.has_value());
                encoded.insert(*code);
                EXPECT_EQ(DecodeCrossover(*code, lowPass), choice) << *code;
            }
        }
        EXPECT_EQ(encoded, expected) << "lowPass " << lowPass;

        for (int code = -3; code <= 100; ++code) {
            EXPECT_EQ(DecodeCrossover(code, lowPass).has_value(), expected.contains(code))
                << "code " << code << " lowPass " << lowPass;
        }
        EXPECT_EQ(DecodeCrossover(INT_MIN, lowPass), std::nullopt);
        EXPECT_EQ(DecodeCrossover(INT_MAX, lowPass), std::nullopt);
    }
}

}  // namespace
}  // namespace qv
