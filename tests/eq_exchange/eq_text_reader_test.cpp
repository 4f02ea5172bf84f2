/*
 * Feeds short EQ texts to ReadEqText and checks the outcomes a line can have: a filter to apply, a
 * note that something is not applied or was skipped, or an error that refuses the text. Successful
 * reads are judged by the fields of read.eq, refusals by the line and English wording of
 * read.error. Line numbers matter throughout because they tie a result to the user's text: they
 * start at 1, count blank and comment lines, and are 0 when the error concerns the text as a
 * whole.
 */
#include "eq_exchange/eq_text_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "eq_exchange/note_text.h"

namespace qv::eq_exchange {
namespace {

using ::testing::HasSubstr;

// For texts that should give exactly one filter. The checks are EXPECT because gtest's ASSERT
// macros return without a value and cannot be used in a function that returns one. Execution
// therefore goes on after a failure, and the empty-list branch keeps front() from being called on
// an empty vector.
RequestedFilter OnlyFilter(const std::string& text) {
    const ReadResult read = ReadEqText(text);
    EXPECT_TRUE(read.ok) << text << ": " << EnglishNote(read.error);
    EXPECT_EQ(read.eq.filters.size(), 1U) << text;
    return read.eq.filters.empty() ? RequestedFilter{} : read.eq.filters.front();
}

TEST(EqTextReader, ReadsEveryTypeInAnyKeywordOrder) {
    struct Case {
        const char* line;
        FilterKind kind;
        double frequency, gainDb, q;
        // False when the line gives no Q, and q must then hold the default for its kind. A
        // bandwidth counts as given, so the BW Oct row expects true.
        bool qGiven;
    };
    // A bandwidth of N octaves converts to Q = 2^(N/2) / (2^N - 1); for N = 1 that is sqrt(2) / 1,
    // about 1.414.
    const double bw1 = std::sqrt(2.0);  // one octave
    // The rows also vary the spelling: no filter number, lower-case keywords, parameters in
    // another order, tabs between words, and kHz, where 1.5 kHz must come out as 1500. Pass
    // filters carry no gain, so their rows expect 0. The last row puts a byte-order mark, both
    // kinds of comment and CRLF endings ahead of the filter.
    const Case cases[] = {
        {"Filter 1: ON PK Fc 105 Hz Gain -5.2 dB Q 0.70", FilterKind::kPeaking, 105, -5.2, 0.7,
         true},
        {"Filter: ON PEQ Q 2 Gain +3 dB Fc 1.5 kHz", FilterKind::kPeaking, 1500, 3, 2, true},
        {"filter 2: on pk fc 3150 hz gain 2.3 db bw oct 1.0", FilterKind::kPeaking, 3150, 2.3, bw1,
         true},
        {"Filter 3: ON LS Fc 100 Hz Gain 6 dB", FilterKind::kLowShelf, 100, 6, kDefaultShelfQ,
         false},
        {"Filter 4: ON LSC Fc 100 Hz Gain 6 dB Q 0.5", FilterKind::kLowShelf, 100, 6, 0.5, true},
        {"Filter 5: ON HS Fc 8000 Hz Gain -3 dB", FilterKind::kHighShelf, 8000, -3, kDefaultShelfQ,
         false},
        {"Filter 6: ON HSC Fc 8000 Hz Gain -3 dB Q 1", FilterKind::kHighShelf, 8000, -3, 1, true},
        {"Filter 7: ON HP Fc 30 Hz", FilterKind::kHighPass, 30, 0, kDefaultPassQ, false},
        {"Filter 8: ON HPQ Fc 30 Hz Q 0.5", FilterKind::kHighPass, 30, 0, 0.5, true},
        {"Filter 9: ON LP Fc 2000 Hz", FilterKind::kLowPass, 2000, 0, kDefaultPassQ, false},
        {"Filter 10:\tON\tLPQ\tFc\t2000\tHz\tQ\t1.3066", FilterKind::kLowPass, 2000, 0, 1.3066,
         true},
        {"\xEF\xBB\xBF# a comment\r\n; another\r\n\r\nFilter 11: ON PK Fc 20.6 Hz Gain 0 dB Q "
         "1\r\n",
         FilterKind::kPeaking, 20.6, 0, 1, true},
    };
    for (const Case& c : cases) {
        const RequestedFilter filter = OnlyFilter(c.line);
        EXPECT_EQ(filter.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(filter.frequency, c.frequency) << c.line;
        EXPECT_DOUBLE_EQ(filter.gainDb, c.gainDb) << c.line;
        EXPECT_DOUBLE_EQ(filter.q, c.q) << c.line;
        EXPECT_EQ(filter.qGiven, c.qGiven) << c.line;
    }
    // The number comes from the text and is separate from the line; an unnumbered filter reports
    // 0.
    EXPECT_EQ(OnlyFilter("Filter 12: ON PK Fc 1 kHz Gain 1 dB Q 1").number, 12);
    EXPECT_EQ(OnlyFilter("Filter: ON PK Fc 1 kHz Gain 1 dB Q 1").number, 0);
    EXPECT_EQ(OnlyFilter("\n\n  Filter 5: ON PK Fc 1 kHz Gain 1 dB Q 1").line, 3);
}

TEST(EqTextReader, ReportsWhatItCannotApplyAndSkipsWhatIsOff) {
    const ReadResult read = ReadEqText(
        "Preamp: -6.8 dB\n"                            // 1
        "Delay: 10 ms\n"                               // 2
        "Channel: L\n"                                 // 3
        "Convolution: room.wav\n"                      // 4
        "Filter 1: ON BP Fc 300 Hz Q 1\n"              // 5
        "Filter 2: ON LS 6dB Fc 100 Hz Gain 3 dB\n"    // 6
        "Filter 3: ON HP Fc 30 Hz Gain 2 dB\n"         // 7
        "Filter 4: OFF PK Fc 1000 Hz Gain 3 dB Q 1\n"  // 8
        "Filter 5: ON None\n"                          // 9
        "Filter 6: OFF Whatever the rest may say\n");  // 10
    ASSERT_TRUE(read.ok) << EnglishNote(read.error);
    ASSERT_EQ(read.eq.filters.size(), 1U);  // the high pass; its gain is reported
    EXPECT_EQ(read.eq.filters[0].kind, FilterKind::kHighPass);
    std::vector<int> lines;
    for (const Note& note : read.eq.notApplied) lines.push_back(note.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_THAT(EnglishNote(read.eq.notApplied[0]), HasSubstr("Preamp -6.8 dB"));
    EXPECT_THAT(EnglishNote(read.eq.notApplied[1]), HasSubstr("delay"));
    EXPECT_THAT(EnglishNote(read.eq.notApplied[4]), HasSubstr("band-pass"));
    EXPECT_THAT(EnglishNote(read.eq.notApplied[5]), HasSubstr("fixed slope"));
    ASSERT_EQ(read.eq.skipped.size(), 3U);
    EXPECT_EQ(read.eq.skipped[0].line, 8);
    EXPECT_EQ(EnglishNote(read.eq.skipped[1]), "unused");
}

// The title on the first line is what lets free header lines through. The Notes line holds both
// "Filter 3" and a colon on purpose: it must stay header text and not be taken for a filter.
TEST(EqTextReader, MeasurementHeaderIsReadAndSkipped) {
    const ReadResult read = ReadEqText(
        "Filter Settings file\r\n"
        "\r\n"
        "Room measuring tool V1.2.3\r\n"
        "Dated: 3 May 2024 10:11:12\r\n"
        "\r\n"
        "Notes: left speaker; Filter 3 was tried: no good\r\n"
        "\r\n"
        "Equaliser: Generic\r\n"
        "Averages: 1\r\n"
        "Filter  1: ON  PK       Fc   407 Hz  Gain   0.5 dB  Q  2.500\r\n"
        "Filter  2: ON  LS       Fc  63.0 Hz  Gain   4.0 dB\r\n"
        "Filter 12: ON  None\r\n");
    ASSERT_TRUE(read.ok) << read.error.line << ": " << EnglishNote(read.error);
    EXPECT_EQ(read.eq.format, TextFormat::kMeasurement);
    EXPECT_EQ(read.eq.equaliser, "Generic");
    EXPECT_EQ(read.eq.headerLines, 6);
    ASSERT_EQ(read.eq.filters.size(), 2U);
    EXPECT_EQ(read.eq.filters[0].line, 10);
    EXPECT_DOUBLE_EQ(read.eq.filters[0].q, 2.5);
    EXPECT_EQ(read.eq.filters[1].kind, FilterKind::kLowShelf);
    ASSERT_EQ(read.eq.skipped.size(), 1U);
    EXPECT_EQ(read.eq.skipped[0].line, 12);
    // Without the title the same header lines are not an EQ file.
    EXPECT_FALSE(ReadEqText("Averages: 1\nFilter 1: ON PK Fc 1 kHz Gain 1 dB Q 1\n").ok);
}

// A first-order section travels inside a comment, so the reader has to recognise that one exact
// form and leave other comments alone, even those that start with HP1 or LP1.
TEST(EqTextReader, FirstOrderSectionsComeOnlyFromTheExportsCommentLines) {
    const ReadResult read = ReadEqText(
        "# HP1 Fc 80.2 Hz  (first-order section of the high-pass crossover)\n"
        "; LP1 Fc 2.5 kHz\n"  // only hertz, as the export writes it: a plain comment
        "# HP1 was here\n"
        "Filter 1: ON HPQ Fc 80.2 Hz Q 1\n");
    ASSERT_TRUE(read.ok) << EnglishNote(read.error);
    ASSERT_EQ(read.eq.filters.size(), 2U);
    EXPECT_EQ(read.eq.filters[0].kind, FilterKind::kHighPass1);
    EXPECT_DOUBLE_EQ(read.eq.filters[0].frequency, 80.2);
    EXPECT_EQ(read.eq.filters[0].line, 1);
    EXPECT_EQ(ReadEqText("Filter 1: ON HP1 Fc 80 Hz\n").ok, false);  // not a type of the format
}

TEST(EqTextReader, BadInputIsRefusedNamingTheLine) {
    struct Case {
        // A std::string and not a char pointer, since one case contains a zero byte. That case
        // passes its length, 24, because construction from a plain literal would stop at the zero
        // and lose the rest.
        std::string text;
        int line;
        const char* message;
    };
    // A valid start, so that the fault in each case built on it lies in the parameters.
    const std::string pk = "Filter 1: ON PK ";
    // Some rows depend on details. The UTF-16 literal is split because F is a hex digit and would
    // join the escape before it. A filter number may not repeat even if one of the two is OFF, and
    // the error names the later line. The million newlines stay below 1 MiB (1048576 bytes), so
    // the line limit is what refuses them, at the first line beyond it.
    const Case cases[] = {
        {"Hello world\n", 1, "not a line of an EQ file"},
        {"# ok\nFoo: bar\n", 2, "unknown line 'Foo: bar'"},
        {std::string("Filter 1: ON PK Fc 1\0 Hz", 24), 1, "binary data"},
        {"Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1 \xC3\x28\n", 1, "not UTF-8"},
        {"\xFF\xFE"
         "F",
         1, "UTF-16"},
        {pk + "Fc nan Hz Gain 1 dB Q 1", 1, "Fc needs a number, not 'nan'"},
        {pk + "Fc 100 Hz Gain inf dB Q 1", 1, "Gain needs a number, not 'inf'"},
        {pk + "Fc 1e3 Hz Gain 1 dB Q 1", 1, "Fc needs a number, not '1e3'"},
        {pk + "Fc -100 Hz Gain 1 dB Q 1", 1, "Fc -100 Hz is outside"},
        {pk + "Fc 0 Hz Gain 1 dB Q 1", 1, "Fc 0 Hz is outside"},
        {pk + "Fc 24000 Hz Gain 1 dB Q 1", 1, "is outside"},
        {pk + "Fc 100000000000000000000000000000000000000000 Hz Gain 1 dB Q 1", 1, "is outside"},
        {pk + "Fc 100 Hz Gain 99 dB Q 1", 1, "Gain 99 dB is outside"},
        {pk + "Fc 100 Hz Gain 1 dB Q 0", 1, "Q 0 is outside"},
        {pk + "Fc 100 Hz Gain 1 dB Q -2", 1, "Q -2 is outside"},
        {pk + "Fc 100 Gain 1 dB Q 1", 1, "Fc 100 needs its unit, Hz"},
        {pk + "Fc 100 Hz Gain 1 Q 1", 1, "Gain 1 needs its unit, dB"},
        {pk + "Fc 100 Hz Gain 1 dB Q", 1, "Q has no value"},
        {pk + "Fc 100 Hz Gain 1 dB Q 0,7", 1, "decimal comma; write 0.7"},
        {"Preamp: -6,8 dB", 1, "decimal comma; write -6.8"},
        {"Preamp: -6.8", 1, "needs its unit, dB"},
        {pk + "Fc 100 Hz Fc 200 Hz Gain 1 dB Q 1", 1, "Fc is given twice"},
        {pk + "Fc 100 Hz Gain 1 dB Q 1 BW Oct 1", 1, "both Q and BW Oct"},
        {pk + "Fc 100 Hz Gain 1 dB Q 1 Slope 3", 1, "unexpected 'Slope'"},
        {pk + "Gain 1 dB Q 1", 1, "no Fc"},
        {pk + "Fc 100 Hz Q 1", 1, "no Gain"},
        {pk + "Fc 100 Hz Gain 1 dB", 1, "no Q"},
        {"Filter 1: ON XYZ Fc 100 Hz", 1, "unknown filter type 'XYZ'"},
        {"Filter 1: PK Fc 100 Hz Gain 1 dB Q 1", 1, "starts with ON or OFF"},
        {"Filter 1: ON", 1, "no type"},
        {"Filter x: ON PK Fc 100 Hz Gain 1 dB Q 1", 1, "filter number 'x'"},
        {"Filter 3: ON PK Fc 100 Hz Gain 1 dB Q 1\n\nFilter 3: OFF PK Fc 1 kHz Gain 1 dB Q 1", 3,
         "filter 3 appears twice (lines 1 and 3)"},
        {std::string(kMaxTextBytes + 1, ' '), 0, "larger than 1 MiB"},
        {std::string(1000000, '\n'), kMaxTextLines + 1, "more than 10000 lines"},
    };
    for (const Case& c : cases) {
        const ReadResult read = ReadEqText(c.text);
        EXPECT_FALSE(read.ok) << c.message;
        // The expected message is printed on failure because it identifies the case; the checks
        // are EXPECT, so the remaining cases still run.
        EXPECT_EQ(read.error.line, c.line) << c.message << ": " << EnglishNote(read.error);
        EXPECT_THAT(EnglishNote(read.error), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace qv::eq_exchange
