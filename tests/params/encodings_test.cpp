/*
 * Pins the integer words that control values become, and the values those words turn back into.
 * Fixed examples set each format, sweeps then run over the values the controls can hold, and round
 * trips show that a decoded word encodes to itself again. The last tests cover words that pack two
 * things into one integer, such as a level with its routing or a volume with its switch.
 */
#include "params/encodings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "params/value_ranges.h"
#include "params/value_tables.h"

namespace qv {
namespace {

struct EncodeCase {
    double value;
    int word;
};

// The fields are in the reverse order of EncodeCase, so that in both tables the input comes first
// and the expected result second.
struct DecodeCase {
    int word;
    double value;
};

// 0x8000 + 206 is 32974: the word 33174 is 0x8000 + 406, i.e. 40.6 Hz.
TEST(Encodings, Frequency) {
    // Below 100 Hz the word is 0x8000 plus tenths of a hertz, so 98.7 gives 32768 + 987 = 33755.
    // From 100 Hz up it is whole hertz, and 150.7 loses its fraction.
    const EncodeCase encode[] = {
        {98.7, 0x8000 + 987}, {102.0, 102}, {20.6, 0x8000 + 206}, {20.0, 0x8000 + 200},
        {99.9, 0x8000 + 999}, {100.0, 100}, {20000.0, 20000},     {150.7, 150},
    };
    for (const auto& c : encode) EXPECT_EQ(EncodeFrequency(c.value), c.word) << c.value;

    // The last two rows sit on either side of the 0x8000 mark: 0x7FFF is still read as whole
    // hertz, while 0x8000 is zero tenths.
    const DecodeCase decode[] = {
        {0x8000 + 206, 20.6}, {33174, 40.6}, {20000, 20000.0},
        {33755, 98.7},        {0x8000, 0.0}, {0x7FFF, 32767.0},
    };
    for (const auto& c : decode) EXPECT_DOUBLE_EQ(DecodeFrequency(c.word), c.value) << c.word;
}

TEST(Encodings, OffsetTenthsQAndTenths) {
    // Tenths are shifted by 500 to keep the words positive: -24.0 gives -240 + 500 = 260.
    const EncodeCase offset[] = {{-24.0, 260}, {0.0, 500}, {12.0, 620}, {-30.0, 200},
                                 {-6.0, 440},  {6.0, 560}, {-0.1, 499}};
    for (const auto& c : offset) EXPECT_EQ(EncodeOffsetTenths(c.value), c.word) << c.value;
    EXPECT_DOUBLE_EQ(DecodeOffsetTenths(499), -0.1);
    EXPECT_DOUBLE_EQ(DecodeOffsetTenths(260), -24.0);

    EXPECT_EQ(EncodeQ(0.42), 42);
    EXPECT_EQ(EncodeQ(128.0), 12800);
    EXPECT_DOUBLE_EQ(DecodeQ(42), 0.42);

    EXPECT_EQ(EncodeTenths(1.1), 11);
    EXPECT_EQ(EncodeTenths(100.0), 1000);
    EXPECT_EQ(EncodeTenths(0.3), 3);
    EXPECT_DOUBLE_EQ(DecodeTenths(3), 0.3);
}

// Real fractions are truncated toward zero; only a value a hair below an integer (double noise)
// counts as that integer; nothing outside the int range is converted blindly.
TEST(Encodings, TruncationTowardZero) {
    // The tolerance lies between the rows: 2.9999999999 is 1e-10 short of 3 and counts as 3, but
    // 2.99999 is 1e-5 short and stays 2. Values beyond int saturate and NaN gives 0, because a
    // plain cast of either is undefined in C++.
    const EncodeCase cases[] = {
        {2.9, 2},          {-2.7, -2},
        {2.9999999999, 3}, {-2.9999999999, -3},
        {2.99999, 2},      {3.0000000001, 3},
        {0.0, 0},          {1e300, INT_MAX},
        {-1e300, INT_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.word) << c.value;

    EXPECT_EQ(EncodeQ(0.579), 57);
    // The offset has to be added before the cut: truncating -1.5 first would give -1 and so 499.
    EXPECT_EQ(EncodeOffsetTenths(-0.15), 498);  // 498.5 truncated as a whole
    // 999.5 tenths must not round up, as 1000 tenths would be 100 Hz in the form reserved for
    // lower frequencies.
    EXPECT_EQ(EncodeFrequency(99.95), 0x8000 + 999);
}

// Every value a control can hold must encode to its exact integer. The expected integers come from
// integer arithmetic (one-decimal values) or from rounding (table entries), never from the
// encoder's own truncation.
TEST(Encodings, ExactForEveryValueTheControlsHold) {
    for (double f : FreqTable) {
        const int expected =
            f < 100.0 ? 0x8000 + static_cast<int>(std::lround(f * 10)) : static_cast<int>(f);
        EXPECT_EQ(EncodeFrequency(f), expected) << f;
    }
    for (int tenths = 200; tenths < 1000; ++tenths) {
        EXPECT_EQ(EncodeFrequency(tenths / 10.0), 0x8000 + tenths) << tenths;
    }
    for (double q : QTable) EXPECT_EQ(EncodeQ(q), std::lround(q * 100)) << q;
    for (double ms : ReleaseTable) EXPECT_EQ(EncodeTenths(ms), std::lround(ms * 10)) << ms;

    // Rounds, since a range end times ten may land a hair beside its integer. The loops then count
    // in whole tenths, so no error builds up from step to step.
    auto tenthsOf = [](double x) { return static_cast<int>(std::lround(x * 10)); };
    for (const ValueRange& range : {kBandGainRange, kLimiterThresholdRange, kNotchDepthRange}) {
        for (int t = tenthsOf(range.min); t <= tenthsOf(range.max); ++t) {
            EXPECT_EQ(EncodeOffsetTenths(t / 10.0), t + 500) << t;
        }
    }
    for (const ValueRange& range : {kLimiterRatioRange, kShiftAmountRange}) {
        for (int t = tenthsOf(range.min); t <= tenthsOf(range.max); ++t) {
            EXPECT_EQ(EncodeTenths(t / 10.0), t) << t;
        }
    }
}

// Values reached by arithmetic rather than parsed from text: a control stepping by 0.1, or a value
// decoded from the processor and sent back unchanged. A plain truncation sends one less for these
// (1.2 - 0.1 gives 10, 0.29 * 100 gives 28).
TEST(Encodings, ExactAfterStepsAndRoundTrips) {
    EXPECT_EQ(EncodeTenths(1.2 - 0.1), 11);
    EXPECT_EQ(EncodeOffsetTenths(-25.3 - 0.1), 246);
    EXPECT_EQ(EncodeQ(DecodeQ(29)), 29);

    for (int t = 10; t <= 1000; ++t) {
        EXPECT_EQ(EncodeTenths(t / 10.0 + 0.1), t + 1) << t;
        EXPECT_EQ(EncodeTenths(t / 10.0 - 0.1), t - 1) << t;
    }
    // -30.0 to 12.0 covers the limiter threshold and the band gain together. One step up from t is
    // t + 1, plus the offset of 500.
    for (int t = -300; t <= 120; ++t) {
        EXPECT_EQ(EncodeOffsetTenths(t / 10.0 + 0.1), t + 501) << t;
        EXPECT_EQ(EncodeOffsetTenths(t / 10.0 - 0.1), t + 499) << t;
    }
    for (int word = 0; word <= 12800; ++word) {
        EXPECT_EQ(EncodeQ(DecodeQ(word)), word);
        EXPECT_EQ(EncodeTenths(DecodeTenths(word)), word);
    }
    for (int word = 0; word <= 1000; ++word) {
        EXPECT_EQ(EncodeOffsetTenths(DecodeOffsetTenths(word)), word);
    }
    // Stops at 999 tenths: 0x8000 + 1000 would decode to 100.0 Hz, which encodes as plain 100.
    for (int word = 0x8000 + 1; word < 0x8000 + 1000; ++word) {
        EXPECT_EQ(EncodeFrequency(DecodeFrequency(word)), word);
    }
    // Starts at 100 because a smaller plain word does not come back as itself: 50 Hz encodes as
    // 0x8000 + 500.
    for (int word = 100; word <= 20000; ++word) {
        EXPECT_EQ(EncodeFrequency(DecodeFrequency(word)), word);
    }
}

TEST(Encodings, RouteWord) {
    // The level fills the high byte and a 1 the low byte, so 100 gives 100 * 256 + 1 = 25601.
    // Level 0 clears the whole word.
    EXPECT_EQ(EncodeRoute(100), 25601);
    EXPECT_EQ(EncodeRoute(1), 257);
    EXPECT_EQ(EncodeRoute(0), 0);

    // The high byte alone decides: 256 counts as routed at level 1 with an empty low byte, while 1
    // and 255 do not. A negative word is not routed, although its high byte has bits set.
    const struct {
        int word;
        int level;
        bool routed;
    } decode[] = {{25601, 100, true}, {257, 1, true}, {256, 1, true},      {0, 0, false},
                  {255, 0, false},    {1, 0, false},  {0xFF01, 255, true}, {-1, 0, false}};
    for (const auto& c : decode) {
        EXPECT_EQ(DecodeRouteLevel(c.word), c.level) << c.word;
        EXPECT_EQ(IsRouted(c.word), c.routed) << c.word;
    }
}

TEST(Encodings, NotchPointsInUseSplitsTheWord) {
    // Left is the high byte and right the low one, so 0x3200 is 50 points left and none right.
    EXPECT_EQ(DecodeNotchPointsInUse(0x0305).left, 3);
    EXPECT_EQ(DecodeNotchPointsInUse(0x0305).right, 5);
    EXPECT_EQ(DecodeNotchPointsInUse(0x3200).left, 50);
    EXPECT_EQ(DecodeNotchPointsInUse(0x3200).right, 0);
}

TEST(Encodings, LimiterAttack) {
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(AttackIndexFromValue(AttackFromIndex(index)), index);
    }
    EXPECT_EQ(AttackFromIndex(5), 32);
    EXPECT_EQ(AttackIndexFromValue(12), 0);  // not a multiplier: "Atk*2"
    for (int unknown : {0, 1, 3, 64, -2}) EXPECT_EQ(AttackIndexFromValue(unknown), 0) << unknown;
    // An index outside 0..5 falls back to the first entry, 2, just as an unknown multiplier falls
    // back to index 0.
    EXPECT_EQ(AttackFromIndex(-1), 2);
    EXPECT_EQ(AttackFromIndex(6), 2);
}

TEST(Encodings, MasterVolume) {
    // The switch adds 500 to the position: 100 with the switch on is 600, and 537 is position 37
    // switched on.
    EXPECT_EQ(EncodeMasterVolume({37, false}), 37);
    EXPECT_EQ(EncodeMasterVolume({100, true}), 600);
    const MasterVolume on = DecodeMasterVolume(537);
    EXPECT_EQ(on.position, 37);
    EXPECT_TRUE(on.toggleOn);
    const MasterVolume off = DecodeMasterVolume(100);
    EXPECT_EQ(off.position, 100);
    EXPECT_FALSE(off.toggleOn);
}

}  // namespace
}  // namespace qv
