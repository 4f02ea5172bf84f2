/*
 * Checks how each kind of setting reads its part out of a slot's word and writes it back. PartOf
 * extracts the part, or nothing if the word is not valid for the kind, and WithPart returns the
 * word with that part replaced and the rest kept. Ladder lists the steps of a kind as pairs of
 * shown value and stored part, and Choices lists the valid codes.
 */
#include "params/setting_kinds.h"

#include <gtest/gtest.h>

#include <set>

#include "params/crossover_code.h"

namespace qv {
namespace {

using K = SettingKind;

constexpr K kLadderKinds[] = {
    K::kFrequency,      K::kBandGain,     K::kBandQ,      K::kLimiterThreshold, K::kLimiterAttack,
    K::kLimiterRelease, K::kLimiterRatio, K::kRouteLevel, K::kNotchPoints,      K::kNotchDepth,
    K::kShiftAmount,    K::kMasterVolume, K::kGainStep};

TEST(SettingKinds, LaddersAscendOnceEachAndHoldValidParts) {
    for (K kind : kLadderKinds) {
        const auto ladder = Ladder(kind);
        ASSERT_FALSE(ladder.empty()) << static_cast<int>(kind);
        std::set<int> parts;
        for (std::size_t i = 0; i < ladder.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(ladder[i - 1].value, ladder[i].value);
            }
            // insert reports false for a part already seen, so two steps can't store the same
            // thing.
            EXPECT_TRUE(parts.insert(ladder[i].part).second);
            // Starting from word 0, each step must survive being written and read, which also
            // proves PartOf accepts it.
            EXPECT_EQ(PartOf(kind, WithPart(kind, 0, ladder[i].part)), ladder[i].part);
        }
    }
}

TEST(SettingKinds, LaddersSpanTheControlsRanges) {
    struct Case {
        K kind;
        std::size_t size;
        LadderEntry first, last;
    };
    // The sizes follow from range and step: -24.0 to 12.0 dB in tenths is 360 steps and 361
    // entries, while notch depth moves in whole decibels, -30 to -6, for 25.
    const Case cases[] = {
        {K::kFrequency, 235, {20.0, 0x8000 + 200}, {20000.0, 20000}},
        {K::kBandGain, 361, {-24.0, 260}, {12.0, 620}},
        {K::kBandQ, 101, {0.4, 40}, {128.0, 12800}},
        {K::kLimiterThreshold, 361, {-30.0, 200}, {6.0, 560}},
        {K::kLimiterRelease, 107, {0.3, 3}, {100.0, 1000}},  // 100 ms once
        {K::kLimiterRatio, 991, {1.0, 10}, {100.0, 1000}},
        {K::kLimiterAttack, 6, {2, 2}, {32, 32}},
        {K::kNotchDepth, 25, {-30, 200}, {-6, 440}},
        {K::kShiftAmount, 71, {1.0, 10}, {8.0, 80}},
        {K::kGainStep, 8, {0, 0}, {21, 7}},
        {K::kRouteLevel, 101, {0, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        const auto ladder = Ladder(c.kind);
        EXPECT_EQ(ladder.size(), c.size) << static_cast<int>(c.kind);
        EXPECT_EQ(ladder.front().value, c.first.value);
        EXPECT_EQ(ladder.front().part, c.first.part);
        EXPECT_EQ(ladder.back().value, c.last.value);
        EXPECT_EQ(ladder.back().part, c.last.part);
    }
}

TEST(SettingKinds, SharedSlotsKeepTheOtherPart) {
    const int lr24 = *EncodeCrossover({kCrossoverTypeLinkwitz, 3}, false);
    EXPECT_EQ(PartOf(K::kHighPassType, lr24), kCrossoverTypeLinkwitz);
    EXPECT_EQ(PartOf(K::kHighPassSlope, lr24), 3);
    EXPECT_EQ(WithPart(K::kHighPassType, lr24, kCrossoverTypeBessel), 22);  // Bessel 24
    EXPECT_EQ(WithPart(K::kHighPassSlope, lr24, kCrossoverSlopeOff), 68);   // Linkwitz off
    EXPECT_EQ(WithPart(K::kLowPassSlope, 25, 1), 13);                       // Linkwitz 12
    // A slot without a valid code takes a Butterworth filter switched off as the rest.
    EXPECT_FALSE(PartOf(K::kHighPassType, 9));
    // 9 is odd and so no high-pass code; the Butterworth type is filled in and slope 3 gives 20.
    EXPECT_EQ(WithPart(K::kHighPassSlope, 9, 3), 20);
    EXPECT_EQ(WithPart(K::kLowPassType, 0, kCrossoverTypeLinkwitz), 69);

    EXPECT_EQ(PartOf(K::kMasterVolume, 537), 37);
    EXPECT_EQ(PartOf(K::kMasterOn, 537), 1);
    EXPECT_EQ(PartOf(K::kMasterOn, 37), 0);
    EXPECT_EQ(WithPart(K::kMasterOn, 537, 0), 37);
    EXPECT_EQ(WithPart(K::kMasterVolume, 37, 80), 80);
    // 300 lies above the top position of 100 and below the 500 that marks the switch as on.
    EXPECT_FALSE(PartOf(K::kMasterVolume, 300));
    EXPECT_EQ(WithPart(K::kMasterVolume, 300, 5), 505);  // the switch is on by default

    EXPECT_EQ(PartOf(K::kRouteLevel, 25601), 100);
    EXPECT_EQ(PartOf(K::kRouteLevel, 0), 0);
    // Stricter than DecodeRouteLevel, which reads 256 as level 1: here the low byte must be 1
    // beside a level, and level 101 is refused.
    for (int odd : {1, 255, 256, 25600, 25602, 101 * 256 + 1}) {
        EXPECT_FALSE(PartOf(K::kRouteLevel, odd)) << odd;
    }
    EXPECT_EQ(WithPart(K::kRouteLevel, 0, 100), 25601);
}

TEST(SettingKinds, ChoicesAreTheirSlotsCodes) {
    // Three types by nine slopes, with "off" counted as a slope.
    EXPECT_EQ(Choices(K::kHighPassKind).size(), 27u);
    for (int code : Choices(K::kLowPassKind)) EXPECT_EQ(code % 2, 1) << code;
    EXPECT_FALSE(PartOf(K::kBandShape, 4));
    EXPECT_EQ(PartOf(K::kBandShape, 6), 6);
    EXPECT_FALSE(PartOf(K::kDetectSpeed, 3));
    // The two counts stay together as one part, not split into left and right.
    EXPECT_EQ(PartOf(K::kNotchPointsInUse, 0x0305), 0x0305);
}

}  // namespace
}  // namespace qv
