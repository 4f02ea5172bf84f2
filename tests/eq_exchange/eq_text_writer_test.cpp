/*
 * Checks WriteEqText in two ways: by a round trip and by its exact text. In the round trip an
 * OutputEq is written, read by ReadEqText, turned into a plan by PlanImport and applied to an
 * empty OutputEq, which must then match the original in its settings and its computed levels. The
 * other tests pin single lines of both formats and the notes the writer returns beside the text
 * when a format cannot express a setting. Output supplies the bands for these tests, so a change
 * to its values also changes the expected lines and note counts.
 */
#include "eq_exchange/eq_text_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/output_eq.h"
#include "eq_exchange/output_levels.h"
#include "params/crossover_code.h"

namespace qv::eq_exchange {
namespace {

using ::testing::HasSubstr;

// Half a unit of the third decimal: a smaller deviation rounds to 0.000. It bounds both the plan's
// own fidelity figure and the levels compared point by point.
constexpr double kShown = 0.0005;  // what the report prints as 0.000 dB

// Bands of every shape on the ladders, some at 0 dB, and the crossovers given.
OutputEq Output(Crossover highPass, Crossover lowPass) {
    // The defaults come first so that no band is left unset; the entries after them overwrite
    // five. A band lists shape, frequency, gain and Q, where shape 6 is written as a low shelf, 5
    // as a high shelf and 7 as peaking. Index b becomes filter b + 1 in the text.
    OutputEq eq;
    for (int b = 0; b < slot_map::kBandCount; ++b)
        eq.bands[static_cast<std::size_t>(b)] = DefaultBand(b);
    eq.bands[0] = {6, 20.6, 4.5, 0.42};
    eq.bands[3] = {7, 98.7, -24.0, 128};
    eq.bands[7] = {5, 19593, 12.0, 2.4};
    eq.bands[8] = {7, 715, 0.0, 3.0};  // 0 dB: left out or written OFF
    eq.bands[14] = {7, 102, -0.1, 10.1};
    eq.highPass = highPass;
    eq.lowPass = lowPass;
    return eq;
}

// A failed read prints the text that caused it but does not stop here; the caller has to check
// plan.ok before using the plan.
ImportPlan ReadBack(const std::string& text) {
    const ReadResult read = ReadEqText(text);
    EXPECT_TRUE(read.ok) << read.error.line << ": " << EnglishNote(read.error) << "\n" << text;
    return PlanImport(read.eq);
}

// Covers both formats with each pairing of slope and type below the off setting, using the same
// type and slope for the high pass and the low pass.
TEST(EqTextWriter, ExportThenImportGivesBackEveryBandAndEveryCrossover) {
    const curves::ColumnTable table(512);
    for (const TextFormat format : {TextFormat::kParametric, TextFormat::kMeasurement}) {
        for (int slope = 0; slope < kCrossoverSlopeOff; ++slope) {
            for (int type = 0; type < kCrossoverTypeCount; ++type) {
                // The flag selects the low-pass code, so one type and slope give two different
                // codes. The dereference relies on each pair in these loops having a code.
                const int highCode = *EncodeCrossover({type, slope}, false);
                const int lowCode = *EncodeCrossover({type, slope}, true);
                const OutputEq original = Output({highCode, 80.2}, {lowCode, 2012});
                WriteOptions options;
                options.format = format;
                const WrittenEq written = WriteEqText(original, options);
                const ImportPlan plan = ReadBack(written.text);
                ASSERT_TRUE(plan.ok) << EnglishNote(plan.error);
                // Applied to an empty OutputEq, so a value that matches the original must have
                // come through the text.
                const OutputEq back = ApplyPlan(plan, OutputEq{});
                for (int b = 0; b < slot_map::kBandCount; ++b) {
                    const Band& band = original.bands[static_cast<std::size_t>(b)];
                    // Bands at 0 dB are not compared, because the text need not carry their
                    // frequency and Q. The level comparison below still covers their effect on the
                    // output.
                    if (band.gainDb != 0) {
                        EXPECT_EQ(back.bands[static_cast<std::size_t>(b)], band) << b;
                    }
                }
                // The three 6 dB/Oct codes are one filter; it comes back as the first of them.
                const int sixDb = slope == 0 ? 2 * type : 0;
                EXPECT_EQ(back.highPass, (Crossover{highCode - sixDb, 80.2})) << written.text;
                EXPECT_EQ(back.lowPass, (Crossover{lowCode - sixDb, 2012})) << written.text;
                EXPECT_LT(plan.fidelity.db, kShown) << highCode;
                // Computes the levels of both settings separately from the plan's fidelity figure,
                // so the two checks do not lean on each other.
                const std::vector<double> before = OutputLevels(original, table);
                const std::vector<double> after = OutputLevels(back, table);
                for (std::size_t i = 0; i < before.size(); ++i) {
                    ASSERT_NEAR(after[i], before[i], kShown) << highCode << " at " << i;
                }
            }
        }
    }
}

TEST(EqTextWriter, WritesEachFormatsOwnLines) {
    // An 18 dB/Oct Butterworth is third order: a second-order section of Q 1 and a first-order
    // one. The formats have no type for the latter, which is why the text below has an HPQ line
    // and an HP1 comment.
    const OutputEq eq = Output({14, 80.2}, {65, 20000});  // Butterworth 18; low pass off
    WriteOptions options;
    options.title = "output 1 of Hall.keb";
    const WrittenEq peq = WriteEqText(eq, options);
    EXPECT_EQ(peq.text.substr(0, peq.text.find('\n')),
              "# QV418N equaliser: output 1 of Hall.keb, written by qv418n-cli");
    EXPECT_THAT(peq.text, HasSubstr("\nFilter 1: ON LSC Fc 20.6 Hz Gain 4.5 dB Q 0.42\n"));
    EXPECT_THAT(peq.text, HasSubstr("\nFilter 8: ON HSC Fc 19593 Hz Gain 12.0 dB Q 2.40\n"));
    // The crossover sections are numbered on after the bands, so the first of them is filter 16.
    EXPECT_THAT(peq.text, HasSubstr("\nFilter 16: ON HPQ Fc 80.2 Hz Q 0.999999\n"));
    EXPECT_THAT(peq.text, HasSubstr("\n# HP1 Fc 80.2 Hz  (first-order section"));
    EXPECT_THAT(peq.text, ::testing::Not(HasSubstr("Filter 9:")));
    EXPECT_THAT(peq.text, ::testing::Not(HasSubstr("LPQ")));
    // Leaving out a 0 dB band changes nothing audible and earns no note; only the steep shelf and
    // the first-order section do.
    ASSERT_EQ(peq.notes.size(), 2U);
    EXPECT_THAT(EnglishNote(peq.notes[0]),
                HasSubstr("band 8 is a shelf of Q 2.40, which this processor runs as Q 2"));
    EXPECT_THAT(EnglishNote(peq.notes[1]),
                HasSubstr("Butterworth 18 dB/Oct at 80.2 Hz) has a first-order"));

    // With this option the 0 dB band keeps its frequency and Q in the text, on a line that a
    // reader skips.
    options.zeroBandsAsOff = true;
    const WrittenEq off = WriteEqText(eq, options);
    EXPECT_THAT(off.text, HasSubstr("\nFilter 9: OFF PK Fc 715 Hz Gain 0.0 dB Q 3.00\n"));

    const WrittenEq measurement = WriteEqText(
        eq,
        {.format = TextFormat::kMeasurement, .title = "output 2", .date = "2024-05-03 10:11:12"});
    // The search string has two spaces, as numbers are padded to two places, so it finds the first
    // filter and not the title "Filter Settings file".
    EXPECT_EQ(measurement.text.substr(0, measurement.text.find("Filter  1")),
              "Filter Settings file\n\nqv418n-cli\nDated: 2024-05-03 10:11:12\n\n"
              "Notes: QV418N equaliser: output 2\n\nEqualiser: QV418N\n");
    EXPECT_THAT(measurement.text,
                HasSubstr("\nFilter  4: ON  PK       Fc   98.7 Hz  Gain -24.0 dB  Q 128.000\n"));
    // This format keeps a line for the 0 dB band, as None, where the parametric one omits it.
    EXPECT_THAT(measurement.text, HasSubstr("\nFilter  9: ON  None\n"));
    EXPECT_THAT(measurement.text,
                HasSubstr("\nFilter 16: ON  HPQ      Fc   80.2 Hz  Q 0.999999\n"));
    const ReadResult read = ReadEqText(measurement.text);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.eq.format, TextFormat::kMeasurement);
}

TEST(EqTextWriter, WhatTheFormatsCannotSayIsNoted) {
    // Neither crossover code can be written, so each must end up in a note.
    OutputEq eq = Output({9, 1000}, {7, 2000});  // a low-pass code in the high pass; no code
    eq.bands[1] = {3, 1000, 2.0, 1.0};           // a shape the processor runs as peaking
    eq.bands[2] = {7, 1000, 2.0, 0.0};           // an unset Q
    const WrittenEq written = WriteEqText(eq, WriteOptions{});
    EXPECT_THAT(written.text, HasSubstr("\nFilter 2: ON PK Fc 1000 Hz Gain 2.0 dB Q 1.00\n"));
    EXPECT_THAT(written.text, ::testing::Not(HasSubstr("Filter 3:")));
    // Notes follow the bands in order and then the crossovers. The third one comes from the Q 2.40
    // shelf that Output sets in band 8.
    ASSERT_EQ(written.notes.size(), 5U);
    EXPECT_THAT(EnglishNote(written.notes[0]), HasSubstr("band 2 has shape 3"));
    EXPECT_THAT(EnglishNote(written.notes[1]), HasSubstr("band 3 is left out"));
    EXPECT_THAT(EnglishNote(written.notes[2]), HasSubstr("band 8 is a shelf of Q 2.40"));
    EXPECT_THAT(EnglishNote(written.notes[3]), HasSubstr("high-pass filter holds 9"));
    EXPECT_THAT(EnglishNote(written.notes[4]), HasSubstr("low-pass filter holds 7"));
}

}  // namespace
}  // namespace qv::eq_exchange
