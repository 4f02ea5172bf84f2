#include "tuning/tuning_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "params/slot_map.h"
#include "tests/tuning/tuning_samples.h"

namespace qv::tuning {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// What a text written from these values gives when applied to a blank preset.
TuningValues RoundTrip(const TuningValues& values) {
    const TuningTextRead read = ReadTuningText(WriteTuningText(values, {"test", "today"}));
    EXPECT_TRUE(read.ok);
    const EditResult applied = ApplyAssignments(read.assignments, TuningValues{});
    EXPECT_TRUE(applied.ok) << (applied.problems.empty() ? "" : applied.problems[0].text);
    return applied.values;
}

// Everything but the processor's current mode and mode command comes back exactly, whether the
// slots hold what the pages make of them or anything at all.
TEST(TuningText, WrittenValuesApplyBackExactly) {
    for (const TuningValues& values :
         {test::FactoryValues(), test::ScrambledValues(1), test::ScrambledValues(2)}) {
        TuningValues expected = values;
        expected[kSlotCurrentMode] = 0;
        expected[kSlotModeCommand] = 0;
        EXPECT_EQ(RoundTrip(values), expected);
    }
}

TEST(TuningText, IsGroupedCommentedAndStable) {
    TuningValues values = test::FactoryValues();
    values[slot_map::BandGainSlot(0, 2)] = 475;
    values[slot_map::BandFreqSlot(0, 2)] = 1217;
    const std::string text = WriteTuningText(values, {"Hall.keb", "2026-01-02 03:04:05"});
    EXPECT_THAT(text, StartsWith("# QV418N tuning of Hall.keb, read 2026-01-02 03:04:05\n"));
    EXPECT_THAT(text, HasSubstr("\nout1.band3     = peak 1.217kHz -2.5dB Q1.40\n"));
    EXPECT_THAT(text, HasSubstr("\nout2.hpf       = off 20.0Hz\n"));
    EXPECT_THAT(text, HasSubstr("\nout1.limiter   = 0.0dBu x4 50ms 10.0:1\n"));
    EXPECT_THAT(text, HasSubstr("\nmaster.volume  = 80\nmaster.on      = on\n"));
    // The factory routes each input to its own output: output 2 does not follow output 1.
    EXPECT_THAT(text, HasSubstr("\njoint          = off\n"));
    EXPECT_THAT(text, HasSubstr("\n# Output 2\nout2.eq        = on\n"));
    EXPECT_THAT(text, HasSubstr("#   outN.bandB = SHAPE FREQ GAIN Q\n"));
    EXPECT_THAT(text, Not(HasSubstr("slot.159")));
    EXPECT_THAT(text, Not(HasSubstr("out1.band3.gain")));  // the group line holds it
    // The same values give the same text, line for line.
    EXPECT_EQ(text, WriteTuningText(values, {"Hall.keb", "2026-01-02 03:04:05"}));
    // The state comes after the tuning, then the slots no page shows.
    EXPECT_LT(text.find("out2.band15"), text.find("fbs.inuse"));
    EXPECT_LT(text.find("fbs.inuse"), text.find("slot.25 "));
}

TEST(TuningText, ReadsLinesCommentsAndLineEnds) {
    const TuningTextRead read = ReadTuningText(
        "\xEF\xBB\xBF# a tuning\r\n\r\nout1.band3 = peak 1.217kHz -2.5dB Q1.40  # the hum\r\n"
        "   fbs.points=12\n\t# indented comment\nOUT2.EQ = off");
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.assignments.size(), 3u);
    EXPECT_EQ(read.assignments[0].name, "out1.band3");
    EXPECT_EQ(read.assignments[0].value, "peak 1.217kHz -2.5dB Q1.40");
    EXPECT_EQ(read.assignments[0].line, 3);
    EXPECT_EQ(read.assignments[1].name, "fbs.points");
    EXPECT_EQ(read.assignments[1].value, "12");
    EXPECT_EQ(read.assignments[2].line, 6);
}

TEST(TuningText, NamesEveryLineItCannotRead) {
    const TuningTextRead read = ReadTuningText("fbs.points = 12\nout1.eq\n= on\nout1.eq =\n");
    EXPECT_FALSE(read.ok);
    ASSERT_EQ(read.problems.size(), 3u);
    EXPECT_EQ(read.problems[0].line, 2);
    EXPECT_THAT(read.problems[0].text, HasSubstr("expected NAME = VALUE, found 'out1.eq'"));
    EXPECT_EQ(read.problems[1].line, 3);
    EXPECT_EQ(read.problems[2].line, 4);
}

TEST(TuningText, NamesTwentyLinesAndCountsTheRest) {
    std::string text;
    for (int line = 0; line < 50; ++line) text += "no value here " + std::string(80, 'x') + "\n";
    const TuningTextRead read = ReadTuningText(text);
    ASSERT_EQ(read.problems.size(), 21u);
    EXPECT_EQ(read.problems[0].text,
              "expected NAME = VALUE, found 'no value here " + std::string(46, 'x') + "...'");
    EXPECT_EQ(read.problems[20].text, "and 30 more lines");
}

TEST(TuningText, RefusesTextsThatAreNone) {
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const char nul[] = "fbs.points = 12\nout1.eq = o\0n\n";
    const Case cases[] = {
        {std::string(kMaxTuningTextBytes + 1, '#'), 0, "larger than 1 MiB"},
        {std::string(nul, sizeof nul - 1), 2, "binary byte (0x00)"},
        {"fbs.points = 12\n\x1b[0m\n", 2, "binary byte (0x1B)"},
        {"fbs.points = \xff\n", 1, "not UTF-8"},
        {"out1.eq = on \xC3\n", 1, "not UTF-8"},
    };
    for (const Case& c : cases) {
        const TuningTextRead read = ReadTuningText(c.text);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.assignments.empty());
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_EQ(read.problems[0].line, c.line);
        EXPECT_THAT(read.problems[0].text, HasSubstr(c.says));
    }
    // Exactly 1 MiB of comments is still a text; UTF-8 in a comment is fine.
    EXPECT_TRUE(ReadTuningText(std::string(kMaxTuningTextBytes, '#')).ok);
    EXPECT_TRUE(ReadTuningText("# Saal für Konzerte 音乐\nout1.eq = on\n").ok);
}

}  // namespace
}  // namespace qv::tuning
