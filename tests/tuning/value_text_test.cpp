/*
 * Pins down the text form of single 16-bit slot values, in both directions. FormatValue turns a
 * kind and a slot value into text; ParseValue takes the kind, a text and what the slot holds now,
 * and gives back either a new slot value or an error. An exhaustive round trip shows that no value
 * is lost, and tables of worked cases then fix the exact spellings, the refusals and the snapping.
 * The present slot value matters for kinds that describe only part of a slot, because the rest has
 * to survive the edit.
 */
#include "tuning/value_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qv::tuning {
namespace {

using K = SettingKind;
using ::testing::HasSubstr;

// The round trip below covers just the kinds in this list, so a new kind goes untested there until
// it is added here.
constexpr K kEveryKind[] = {K::kBandShape,      K::kFrequency,        K::kBandGain,
                            K::kBandQ,          K::kHighPassKind,     K::kHighPassType,
                            K::kHighPassSlope,  K::kLowPassKind,      K::kLowPassType,
                            K::kLowPassSlope,   K::kLimiterThreshold, K::kLimiterAttack,
                            K::kLimiterRelease, K::kLimiterRatio,     K::kEqOn,
                            K::kRouteLevel,     K::kNotchOn,          K::kNotchPoints,
                            K::kNotchDepth,     K::kDetectSpeed,      K::kShiftOn,
                            K::kShiftAmount,    K::kClearNotches,     K::kNotchPointsInUse,
                            K::kMasterVolume,   K::kMasterOn,         K::kGainStep,
                            K::kRawSlot};

// True for kinds whose text tells only part of the slot. A master slot of 580 prints as "80" for
// the volume and as "on" for the switch, so neither text alone can rebuild 580.
bool SharesItsSlot(K kind) {
    return kind == K::kHighPassType || kind == K::kHighPassSlope || kind == K::kLowPassType ||
           kind == K::kLowPassSlope || kind == K::kMasterVolume || kind == K::kMasterOn;
}

// Every 16-bit slot value of every kind prints as text that reads back to exactly that value:
// onto the slot as it is, and, for a kind that owns its slot, onto any other value.
TEST(ValueText, EverySlotValuePrintsAndReadsBackExactly) {
    // This runs 28 kinds over the whole slot range. The ASSERTs end the test at the first
    // mismatch, so a broken kind does not flood the log with thousands of failures.
    for (K kind : kEveryKind) {
        for (int value = 0; value <= kMaxSlotValue; ++value) {
            const std::string text = FormatValue(kind, value);
            // Parsing onto the value itself lets a shared kind take the part its text leaves out
            // from the slot. Values with no spelling of their own come back through the raw:N
            // form.
            const ParsedValue same = ParseValue(kind, text, value);
            ASSERT_EQ(same.slotValue, value) << static_cast<int>(kind) << " " << text;
            if (!SharesItsSlot(kind)) {
                // Starting from 0 instead shows that the text alone carries the whole value and
                // nothing was borrowed from the slot.
                ASSERT_EQ(ParseValue(kind, text, 0).slotValue, value) << text;
            }
        }
    }
}

// Fixes the printed form exactly, including the number of decimals, the plus sign on gains and the
// switch from Hz to kHz. A value that is no step of its kind prints as raw:N rather than as a
// rounded figure.
TEST(ValueText, PrintsInUnits) {
    struct Case {
        K kind;
        int value;
        const char* text;
    };
    // Gains, thresholds and notch depths count tenths of a dB from 500: 475 is (475 - 500) / 10 =
    // -2.5dB, and 259 would be -24.1dB, below the -24.0dB end, so it prints raw. Frequencies under
    // 100Hz are stored as tenths with the top bit set, so 0x8000 + 206 is 20.6Hz. A route level is
    // the percentage times 256 plus 1, so 100 gives 25601. The notch switch is inverted: 0 means
    // on.
    const Case cases[] = {
        {K::kFrequency, 0x8000 + 206, "20.6Hz"},
        {K::kFrequency, 102, "102Hz"},
        {K::kFrequency, 1019, "1.019kHz"},
        {K::kFrequency, 1050, "1.05kHz"},
        {K::kFrequency, 20000, "20.00kHz"},
        {K::kFrequency, 1000, "raw:1000"},
        {K::kBandGain, 475, "-2.5dB"},
        {K::kBandGain, 500, "0.0dB"},
        {K::kBandGain, 520, "+2.0dB"},
        {K::kBandGain, 259, "raw:259"},
        {K::kBandQ, 140, "Q1.40"},
        {K::kBandQ, 12800, "Q128.00"},
        {K::kBandShape, 7, "peak"},
        {K::kBandShape, 6, "lowshelf"},
        {K::kBandShape, 5, "highshelf"},
        {K::kBandShape, 0, "raw:0"},
        {K::kHighPassKind, 20, "BW24"},
        {K::kHighPassKind, 24, "LR24"},
        {K::kHighPassKind, 16, "BS18"},
        {K::kHighPassKind, 42, "BS6"},
        {K::kHighPassKind, 64, "off"},
        {K::kHighPassKind, 68, "LRoff"},
        {K::kHighPassKind, 9, "raw:9"},
        {K::kLowPassKind, 69, "LRoff"},
        {K::kLowPassType, 25, "linkwitz"},
        {K::kLowPassSlope, 25, "24dB/oct"},
        {K::kHighPassSlope, 66, "off"},
        {K::kLimiterThreshold, 400, "-10.0dBu"},
        {K::kLimiterAttack, 16, "x16"},
        {K::kLimiterRelease, 3, "0.3ms"},
        {K::kLimiterRelease, 1000, "100ms"},
        {K::kLimiterRatio, 100, "10.0:1"},
        {K::kEqOn, 0, "off"},
        {K::kNotchOn, 0, "on"},
        {K::kNotchOn, 1, "off"},
        {K::kRouteLevel, 25601, "100"},
        {K::kRouteLevel, 0, "off"},
        {K::kNotchDepth, 380, "-12dB"},
        {K::kDetectSpeed, 2, "slow"},
        {K::kShiftAmount, 25, "2.5Hz"},
        {K::kClearNotches, 1, "yes"},
        {K::kNotchPointsInUse, 0x0305, "L3 R5"},
        {K::kMasterVolume, 580, "80"},
        {K::kMasterOn, 580, "on"},
        {K::kGainStep, 5, "+15dB"},
        {K::kRawSlot, 65535, "65535"},
    };
    // The streamed slot value tells which row failed, since the whole table shares one EXPECT.
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.kind, c.value), c.text) << c.value;
}

// Typed text may leave out the unit, vary in case, carry outer spaces or use a short form such as
// "hs".
TEST(ValueText, ReadsUnitsAndOtherSpellings) {
    struct Case {
        K kind;
        const char* text;
        int value;
    };
    // High and low pass codes for the same crossover differ in the lowest bit: LR24 is 24 or 25,
    // off is 64 or 65. "98.7" has no unit and lies under 100, so it becomes 0x8000 + 987 = 33755.
    // Route level "50" gives 50 * 256 + 1 = 12801, yet "0" gives plain 0, the same value that
    // prints as off. The raw: form also accepts values outside the range of the kind, such as 7
    // for a gain.
    const Case cases[] = {
        {K::kBandGain, "-2.5dB", 475},
        {K::kBandGain, "-2.5", 475},
        {K::kBandGain, " +12 DB ", 620},
        {K::kFrequency, "1217Hz", 1217},
        {K::kFrequency, "1.217kHz", 1217},
        {K::kFrequency, "1.217k", 1217},
        {K::kFrequency, "20.6Hz", 0x8000 + 206},
        {K::kFrequency, "98.7", 33755},
        {K::kFrequency, "20kHz", 20000},
        {K::kBandQ, "Q1.4", 140},
        {K::kBandQ, "1.4", 140},
        {K::kBandQ, "q 0.42", 42},
        {K::kHighPassKind, "LR24", 24},
        {K::kHighPassKind, "bw12", 8},
        {K::kHighPassKind, "BS18", 16},
        {K::kHighPassKind, "off", 64},
        {K::kHighPassKind, "LR24dB/oct", 24},
        {K::kLowPassKind, "LR24", 25},
        {K::kLowPassKind, "off", 65},
        {K::kLowPassKind, "LRoff", 69},
        {K::kBandShape, "peak", 7},
        {K::kBandShape, "LowShelf", 6},
        {K::kBandShape, "hs", 5},
        {K::kEqOn, "bypass", 0},
        {K::kEqOn, "on", 1},
        {K::kNotchOn, "off", 1},
        {K::kLimiterThreshold, "-10dBu", 400},
        {K::kLimiterAttack, "x4", 4},
        {K::kLimiterAttack, "Atk*32", 32},
        {K::kLimiterRelease, "50ms", 500},
        {K::kLimiterRelease, "0.3", 3},
        {K::kLimiterRatio, "10:1", 100},
        {K::kLimiterRatio, "4", 40},
        {K::kRouteLevel, "on", 25601},
        {K::kRouteLevel, "50", 12801},
        {K::kRouteLevel, "0", 0},
        {K::kNotchDepth, "-12dB", 380},
        {K::kShiftAmount, "2.5Hz", 25},
        {K::kDetectSpeed, "fast", 0},
        {K::kGainStep, "+15dB", 5},
        {K::kGainStep, "0", 0},
        {K::kNotchPointsInUse, "L3 R5", 0x0305},
        {K::kClearNotches, "yes", 1},
        {K::kRawSlot, "1234", 1234},
        {K::kBandGain, "raw:7", 7},
        {K::kHighPassType, "RAW:9", 9},
    };
    for (const Case& c : cases) {
        const ParsedValue parsed = ParseValue(c.kind, c.text, 0);
        EXPECT_EQ(parsed.slotValue, c.value) << c.text << ": " << parsed.error;
        // Without the snap option an accepted text is an exact step, so no replacement may be
        // reported.
        EXPECT_EQ(parsed.snappedTo, "") << c.text;
    }
}

// The last argument is the slot before the edit. A type change keeps the slope and a slope change
// keeps the type: switching 24 off gives 68, the Linkwitz form of off, rather than the plain 64.
TEST(ValueText, MembersOfASharedSlotKeepTheRest) {
    EXPECT_EQ(ParseValue(K::kHighPassType, "linkwitz", 20).slotValue, 24);  // BW24 -> LR24
    EXPECT_EQ(ParseValue(K::kHighPassSlope, "off", 24).slotValue, 68);      // LR24 -> LRoff
    EXPECT_EQ(ParseValue(K::kLowPassSlope, "12dB/oct", 25).slotValue, 13);  // LR24 -> LR12
    // 580 is 500 for "on" plus volume 80. Switching off leaves 80, and setting the volume to 37
    // leaves the 500 in place, giving 537.
    EXPECT_EQ(ParseValue(K::kMasterOn, "off", 580).slotValue, 80);
    EXPECT_EQ(ParseValue(K::kMasterVolume, "37", 580).slotValue, 537);
}

// A refusal has to help the user correct the text: beyond the ends it quotes the range, between
// two steps it names both neighbours, and otherwise it says what kind of value was expected.
TEST(ValueText, RefusesWithTheRangeOrTheNeighbours) {
    struct Case {
        K kind;
        const char* text;
        const char* says;
    };
    // A unit of another kind is refused, not ignored: "-2.5dBu" is no gain although "-2.5dB" is.
    // Exponents and "nan" are refused too, so numbers are read more strictly here than by the C
    // library. LR20 falls between the slopes 18 and 24, while LR54 lies past the last one.
    const Case cases[] = {
        {K::kBandGain, "13dB", "'13dB' is out of range: -24.0dB .. +12.0dB"},
        {K::kFrequency, "1200Hz", "'1200Hz' lies between 1.182kHz and 1.217kHz"},
        {K::kFrequency, "1.2kHz", "between 1.182kHz and 1.217kHz"},
        {K::kFrequency, "19Hz", "out of range: 20.0Hz .. 20.00kHz"},
        {K::kBandGain, "-2.55dB", "between -2.6dB and -2.5dB"},
        {K::kBandQ, "Q1.45", "between Q1.40 and Q1.50"},
        {K::kLimiterRelease, "1.5ms", "between 1ms and 2ms"},
        {K::kLimiterAttack, "x5", "between x4 and x6"},
        {K::kHighPassKind, "LR20", "between 18dB/oct and 24dB/oct"},
        {K::kHighPassKind, "LR54", "out of range"},
        {K::kHighPassKind, "XY24", "as a crossover"},
        {K::kGainStep, "16dB", "between +15dB and +18dB"},
        {K::kBandGain, "-2.5dBu", "cannot read '-2.5dBu' as a gain"},
        {K::kLimiterThreshold, "-10Hz", "as a level in dBu"},
        {K::kBandShape, "peek", "peak, lowshelf, highshelf"},
        {K::kBandGain, "1e1", "cannot read"},
        {K::kBandGain, "nan", "cannot read"},
        {K::kRawSlot, "65536", "0..65535"},
        {K::kBandGain, "raw:-1", "raw:N"},
        {K::kNotchPointsInUse, "L3 R256", "each 0..255"},
    };
    for (const Case& c : cases) {
        const ParsedValue parsed = ParseValue(c.kind, c.text, 0);
        EXPECT_FALSE(parsed.slotValue) << c.text;
        EXPECT_THAT(parsed.error, HasSubstr(c.says)) << c.text;
    }
}

// With snap set, a text between two steps is accepted, and snappedTo holds the spelling of the
// step taken so that the caller can report the change.
TEST(ValueText, SnapTakesTheNearerAndSaysSo) {
    struct Case {
        K kind;
        const char* text;
        int value;
        const char* taken;
    };
    // The measure of "nearer" depends on the kind. Q compares by ratio: 1.45 is the plain midpoint
    // of 1.40 and 1.50 but lies above their geometric mean, so it goes up. Attack compares by
    // difference: x5 is 1 away from both x4 and x6 and goes down, where a ratio would have taken
    // x6.
    const Case cases[] = {
        {K::kFrequency, "1200Hz", 1217, "1.217kHz"},  // nearer on a log scale
        {K::kFrequency, "1190Hz", 1182, "1.182kHz"},
        {K::kBandGain, "-2.54dB", 475, "-2.5dB"},
        {K::kBandQ, "1.44", 140, "Q1.40"},  // below the geometric mean 1.449
        {K::kBandQ, "1.45", 150, "Q1.50"},
        {K::kLimiterAttack, "x5", 4, "x4"},  // halfway: the lower
        {K::kHighPassKind, "LR20", 18, "LR18"},
        {K::kLowPassSlope, "40", 59, "42dB/oct"},  // onto a Butterworth low pass switched off
    };
    for (const Case& c : cases) {
        // The slope needs a slot that already holds a low pass type to keep. 65 is the Butterworth
        // low pass switched off, and 40 is nearer to 42 than to 36, which gives 59.
        const ParsedValue parsed =
            ParseValue(c.kind, c.text, c.kind == K::kLowPassSlope ? 65 : 0, {.snap = true});
        EXPECT_EQ(parsed.snappedTo, c.taken) << c.text;
        EXPECT_EQ(parsed.slotValue, c.value) << c.text;
    }
    // Out of range is refused even with a snap.
    EXPECT_FALSE(ParseValue(K::kBandGain, "13dB", 0, {.snap = true}).slotValue);
}

}  // namespace
}  // namespace qv::tuning
