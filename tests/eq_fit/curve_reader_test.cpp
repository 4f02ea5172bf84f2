/*
 * Checks ReadCurve, which turns a measured curve in text form into parallel lists of frequency and
 * level. One test gives the same three points in different layouts and expects the same lists each
 * time; the other gives faulty texts and compares the error's code, line and wording.
 */
#include "eq_fit/curve_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "text/text_table.h"

namespace qv::eq_fit {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(CurveReaderTest, ReadsTheMeasurementExportAndCsvWithAHeader) {
    // The unwanted columns hold values unlike the levels, so taking the wrong one fails the
    // comparison. With a header the columns are found by name, as the row with SPL first shows;
    // without one, frequency comes first and level second.
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"text export with comments, phase and spaces",
         "* Measurement data measured by a program\n* Freq(Hz) SPL(dB) Phase(degrees)\n"
         "20.000 70.5 -12.0\n1000 75 3\n20000 68.25 90\n"},
        {"tabs, CRLF, a byte-order mark, blank lines",
         "\xEF\xBB\xBF* comment\r\n\r\n20\t70.5\r\n1e3\t75\r\n2.0E4\t68.25\r\n"},
        {"commas, no phase", "20,70.5\n1000,75\n20000,68.25\n"},
        {"CSV with a header and extra columns",
         "frequency,raw,smoothed\n20,70.5,0\n1000,75,0\n20000,68.25,0\n"},
        {"CSV whose level column comes first", "SPL;Freq(Hz)\n70.5;20\n75;1000\n68.25;20000\n"},
    };
    for (const Case& c : cases) {
        const CurveRead read = ReadCurve(c.text);
        ASSERT_TRUE(read.ok) << c.what << ": " << FitNoteText(read.error, kEnglish);
        // ElementsAre also checks length and order. Exact comparison works because 70.5 and 68.25
        // have exact binary forms.
        EXPECT_THAT(read.curve.frequency, ElementsAre(20, 1000, 20000)) << c.what;
        EXPECT_THAT(read.curve.level, ElementsAre(70.5, 75, 68.25)) << c.what;
    }
}

TEST(CurveReaderTest, RefusesBadInputNamingItsLine) {
    struct Case {
        std::string text;
        FitCode code;
        int line;
        const char* says;
    };
    // Comment lines count in the line number, and 0 stands for the whole file. In the first row
    // the digit 2 is written as an escape, since a plain 2 would extend the escape before it; the
    // bad byte follows the four characters "40 7", hence column 5. An equal frequency is refused
    // like a falling one. A line with a single field is unreadable, while two fields under a
    // header whose level is third are too few.
    const Case cases[] = {
        {"20 70\n30 71\n40 7\x01\x32\n", FitCode::kBinaryData, 3, "byte 0x01 at column 5"},
        {"20 70\n30 nan\n", FitCode::kNotANumber, 2, "'nan' is not a finite number"},
        {"20 70\n30 -inf\n", FitCode::kNotANumber, 2, "'-inf'"},
        {"* c\n20 70\n30 dB\n", FitCode::kUnreadableLine, 3, "cannot read '30 dB'"},
        {"20 70\n30\n", FitCode::kUnreadableLine, 2, "'30'"},
        {"20 70\n30 71\n30 72\n", FitCode::kNotAscending, 3, "30 Hz is not above"},
        {"20 70\n10 71\n", FitCode::kNotAscending, 2, "10 Hz"},
        {"0 70\n", FitCode::kNotPositive, 1, "0 Hz is not positive"},
        {"-5 70\n", FitCode::kNotPositive, 1, "-5 Hz"},
        {"frequency,phase\n20,0\n", FitCode::kNoLevelColumn, 1, "no level column"},
        {"level,phase\n20,0\n", FitCode::kNoFrequencyColumn, 1, "no frequency column"},
        {"freq,spl,phase\n20\n", FitCode::kUnreadableLine, 2, "cannot read"},
        {"freq,phase,spl\n20,1\n", FitCode::kTooFewFields, 2, "fewer than 3 columns"},
        {"* only comments\n\n", FitCode::kNoData, 0, "no data line"},
        {"", FitCode::kNoData, 0, "no data line"},
        {std::string(kMaxCurveBytes + 1, ' '), FitCode::kFileTooLarge, 0, "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        const CurveRead read = ReadCurve(c.text);
        // ASSERT, because the error fields mean something only after a refusal.
        ASSERT_FALSE(read.ok) << c.says;
        EXPECT_EQ(read.error.code, c.code) << c.says;
        EXPECT_EQ(read.error.line, c.line) << c.says;
        EXPECT_THAT(FitNoteText(read.error, kEnglish), HasSubstr(c.says));
        // Only the English wording is compared; for each language the check is that a text exists.
        for (int language = 0; language < kLanguageCount; ++language) {
            EXPECT_FALSE(FitNoteText(read.error, language).empty()) << c.says;
        }
    }
}

}  // namespace
}  // namespace qv::eq_fit
