/*
 * Follows equalizer text through the whole import. ReadEqText() parses it, and PlanImport() snaps
 * the filters to values the processor has, assigns them to bands and crossovers, and estimates the
 * remaining difference in dB. The finished plan is then used in three ways: ApplyPlan() merges it
 * into an output's present settings, ImportSlotValues() turns it into slot writes, and
 * FormatImportReport() describes it. A plan that is not ok carries an error instead. The tests
 * compare notes by their English text.
 */
#include "eq_exchange/eq_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "eq_exchange/import_report.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/output_eq.h"
#include "eq_exchange/snapping.h"
#include "params/slot_map.h"

namespace qv::eq_exchange {
namespace {

using ::testing::HasSubstr;

// A figure below half of the last printed digit rounds to 0.000.
constexpr double kShown = 0.0005;  // what the report prints as 0.000 dB

std::vector<std::string> Sentences(const std::vector<Note>& notes) {
    std::vector<std::string> sentences;
    for (const Note& note : notes) sentences.push_back(EnglishNote(note));
    return sentences;
}

// A read error is recorded without ending the test, and a refused plan is returned like any other,
// so callers check ok themselves where it matters.
ImportPlan Plan(const std::string& text, ImportOptions options = {}) {
    const ReadResult read = ReadEqText(text);
    EXPECT_TRUE(read.ok) << read.error.line << ": " << EnglishNote(read.error);
    return PlanImport(read.eq, options);
}

std::string Filters(int count, double firstGain = 1.0) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "Filter: ON PK Fc " + std::to_string(100 * (i + 1)) + " Hz Gain " +
                std::to_string(firstGain + i) + " dB Q 2\n";
    }
    return text;
}

TEST(EqSnapping, NearestEntryOnALogScale) {
    struct Case {
        // The second member is the expected result; in the second list below both numbers are Qs.
        double requested, frequency;
    };
    // 1000 Hz lies between 990 and 1019: 1.0 % above the first, 1.9 % below the second.
    for (const Case& c : {Case{1000, 990}, Case{3150, 3135}, Case{8000, 8072}, Case{100, 98.7},
                          Case{20.6, 20.6}, Case{19022, 19022}, Case{5, 20}, Case{23000, 20000}}) {
        EXPECT_DOUBLE_EQ(SnapFrequency(c.requested).value, c.frequency) << c.requested;
        EXPECT_EQ(SnapFrequency(c.requested).limited, c.requested < 20 || c.requested > 20000);
    }
    // 1.35 is nearer 1.3 on a linear scale and nearer 1.4 on a log scale.
    for (const Case& c : {Case{1.35, 1.4}, Case{0.707, 0.71}, Case{0.7, 0.71}, Case{127, 128},
                          Case{0.3, 0.4}, Case{200, 128}}) {
        // For 1.35 the ratios decide: 1.35 / 1.3 is 1.038 and 1.4 / 1.35 is 1.037, so 1.4 is
        // nearer. Values outside the table, such as 0.3 and 200, go to its ends.
        EXPECT_DOUBLE_EQ(SnapQ(c.requested).value, c.frequency) << c.requested;
    }
    EXPECT_TRUE(SnapQ(0.3).limited);
    // Gains are rounded to tenths, with the half in -5.25 going away from zero. Above 12 dB they
    // are clamped, while -24 dB is still within the range.
    EXPECT_DOUBLE_EQ(SnapGain(-5.25).value, -5.3);
    EXPECT_DOUBLE_EQ(SnapGain(0.04).value, 0.0);
    EXPECT_DOUBLE_EQ(SnapGain(15).value, 12.0);
    EXPECT_TRUE(SnapGain(-30).limited);
    EXPECT_FALSE(SnapGain(-24).limited);
}

TEST(EqImport, AKnownFileGivesTheSnappedValuesAndShelvesStayShelves) {
    const ImportPlan plan = Plan(
        "Preamp: -6.8 dB\n"
        "Filter 1: ON PK Fc 1000 Hz Gain -5.25 dB Q 1.35\n"
        "Filter 2: ON LSC Fc 105 Hz Gain 6.5 dB Q 0.7\n"
        "Filter 3: ON HS Fc 8000 Hz Gain -3 dB\n"
        "Filter 5: ON PK Fc 10 Hz Gain 15 dB Q 200\n"
        "Filter 6: ON HSC Fc 3150 Hz Gain 4 dB Q 3\n");
    ASSERT_TRUE(plan.ok) << EnglishNote(plan.error);
    const auto& b = plan.bands;
    // A Band holds kind, frequency, gain and Q. Kind 7 is the peak filter, 6 the low shelf and 5
    // the high shelf.
    EXPECT_EQ(b[0], (Band{7, 990, -5.3, 1.4}));
    EXPECT_EQ(b[1], (Band{6, 105, 6.5, 0.71}));
    EXPECT_EQ(b[2], (Band{5, 8072, -3.0, 0.71}));  // the default shelf slope
    EXPECT_EQ(b[3], DefaultBand(3));               // filter 4 is not in the file
    EXPECT_EQ(b[4], (Band{7, 20, 12.0, 128}));
    EXPECT_EQ(b[5], (Band{5, 3135, 4.0, 3.0}));
    // Each unused band's frequency is compared with itself, so this checks only that the band is a
    // flat peak filter with Q 1.4.
    for (int band = 6; band < slot_map::kBandCount; ++band) {
        EXPECT_EQ(b[static_cast<std::size_t>(band)],
                  (Band{7, b[static_cast<std::size_t>(band)].frequency, 0, 1.4}));
    }
    EXPECT_EQ(plan.defaultBands, (std::vector<int>{3, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_FALSE(plan.highPass);
    EXPECT_FALSE(plan.lowPass);
    // bandFilters follows the file's order, not the band numbers: with filter 4 absent, index 3 is
    // filter 5, which sits in band index 4.
    ASSERT_EQ(plan.bandFilters.size(), 5U);
    EXPECT_THAT(Sentences(plan.bandFilters[2].notes), ::testing::Contains(HasSubstr("S = 1")));
    const std::vector<std::string> limited = Sentences(plan.bandFilters[3].notes);
    EXPECT_THAT(limited, ::testing::Contains(HasSubstr("set to 20 Hz")));
    EXPECT_THAT(limited, ::testing::Contains(HasSubstr("set to 128")));
    EXPECT_THAT(limited, ::testing::Contains(HasSubstr("set to +12.0 dB")));
    // The band keeps the requested Q of 3.0; it is the note that tells the user about Q 2 for this
    // shelf.
    EXPECT_THAT(Sentences(plan.bandFilters[4].notes), ::testing::Contains(HasSubstr("as Q 2")));
    // The preamp is reported and left out of the figure; the clamped gain is in it.
    ASSERT_EQ(plan.notApplied.size(), 1U);
    EXPECT_THAT(EnglishNote(plan.notApplied[0]), HasSubstr("Preamp"));
    EXPECT_GT(plan.bandFilters[3].differenceDb, 2.9);
    EXPECT_LT(plan.bandFilters[4].differenceDb, 0.3);  // only 3150 -> 3135 Hz
    // Neighbouring bands add to or take from the response at the same frequency, so the overall
    // figure may fall slightly below the worst single band's.
    EXPECT_GE(plan.fidelity.db, plan.bandFilters[3].differenceDb - 0.5);
}

TEST(EqImport, ValuesOnTheTablesGiveAFigureOfZero) {
    const ImportPlan plan = Plan(
        "Filter 1: ON PK Fc 990 Hz Gain -5.3 dB Q 1.40\n"
        "Filter 2: ON LSC Fc 48.5 Hz Gain 4.5 dB Q 0.71\n"
        "Filter 3: ON HSC Fc 10225 Hz Gain -6.0 dB Q 1.00\n"
        "Filter 16: ON HPQ Fc 80.2 Hz Q 0.7071\n"
        "Filter 17: ON HPQ Fc 80.2 Hz Q 0.7071\n"
        "Filter 18: ON LPQ Fc 2012 Hz Q 0.5774\n");
    ASSERT_TRUE(plan.ok) << EnglishNote(plan.error);
    // The two high-pass lines with Q 0.7071 are taken together as one crossover. The single low
    // pass gives 11, the low-pass partner of code 10.
    EXPECT_EQ(plan.highPass, (Crossover{24, 80.2}));  // Linkwitz-Riley 24
    EXPECT_EQ(plan.lowPass, (Crossover{11, 2012}));   // Bessel 12
    EXPECT_LT(plan.fidelity.db, kShown);
    for (const BandOutcome& band : plan.bandFilters) EXPECT_LT(band.differenceDb, kShown);
    for (const CrossoverOutcome& crossover : plan.crossovers) {
        EXPECT_LT(crossover.differenceDb, kShown);
    }
    EXPECT_THAT(FormatImportReport(plan, 1), HasSubstr("20 kHz: 0.000 dB\n"));
}

TEST(EqImport, CrossoversTheProcessorHasNotAreReportedAndLeftAsTheyAre) {
    const ImportPlan plan = Plan(
        "Filter 1: ON PK Fc 990 Hz Gain -5.3 dB Q 1.40\n"
        "Filter 2: ON HPQ Fc 80 Hz Q 0.9\n"
        "Filter 3: ON LP Fc 20000 Hz\n");
    ASSERT_TRUE(plan.ok);
    // A crossover without a matching code leaves the plan's value empty, yet it still has an entry
    // in crossovers to carry the explanation.
    EXPECT_FALSE(plan.highPass);
    ASSERT_EQ(plan.crossovers.size(), 2U);
    EXPECT_FALSE(plan.crossovers[0].applied);
    EXPECT_THAT(EnglishNote(plan.crossovers[0].notes[0]), HasSubstr("not applied"));
    // The unmatched section still counts in the figure: a 12 dB/Oct slope below 80 Hz.
    EXPECT_GT(plan.fidelity.db, 20);
    // A low pass at 20 kHz is a code the processor runs as off, and the report says so.
    EXPECT_EQ(plan.lowPass, (Crossover{9, 20000}));
    EXPECT_THAT(Sentences(plan.crossovers[1].notes),
                ::testing::Contains(HasSubstr("filter is off")));
    // A crossover the file does not mention is not written.
    const ImportPlan bandsOnly = Plan("Filter 1: ON PK Fc 990 Hz Gain -5.3 dB Q 1.40\n");
    OutputEq current;
    current.highPass = {20, 120};
    current.lowPass = {27, 3000};
    const OutputEq after = ApplyPlan(bandsOnly, current);
    EXPECT_EQ(after.highPass, current.highPass);
    EXPECT_EQ(after.lowPass, current.lowPass);
    // 15 bands with four values each; with no crossover in the plan, no crossover slots are added.
    EXPECT_EQ(ImportSlotValues(bandsOnly, 0).size(), 60U);
}

// Given the output as it is, every crossover the file does not set (it has no lines for it, or
// its lines make no crossover) is named as it stays, in the report's language.
TEST(EqImport, TheCrossoversTheFileLeavesAreNamedAsTheyStay) {
    OutputEq current;
    current.highPass = {8, 80.2};  // Butterworth 12 dB/Oct
    current.lowPass = {25, 8072};  // Linkwitz-Riley 24 dB/Oct
    const std::string band = "Filter 1: ON PK Fc 990 Hz Gain -5.3 dB Q 1.40\n";
    const std::string highPassStays =
        "the file sets no high-pass crossover: the output's stays as it is, Butterworth 12 dB/Oct "
        "at 80.2 Hz";
    const std::string lowPassStays =
        "the file sets no low-pass crossover: the output's stays as it is, Linkwitz-Riley "
        "24 dB/Oct at 8072 Hz";
    struct Case {
        std::string text;
        std::vector<std::string> kept;
    };
    // The second case matches a high pass, so only the low pass is named. In the third, Q 0.9
    // matches nothing and the high pass counts as left alone too. The fourth sets both sides, even
    // though its low pass at 20 kHz amounts to off.
    const Case cases[] = {
        {band, {highPassStays, lowPassStays}},
        {band + "Filter 2: ON HPQ Fc 100 Hz Q 0.7071\n", {lowPassStays}},
        {band + "Filter 2: ON HPQ Fc 80 Hz Q 0.9\n", {highPassStays, lowPassStays}},
        {band + "Filter 2: ON LP Fc 20000 Hz\nFilter 3: ON HP Fc 30 Hz\n", {}},
    };
    for (const Case& c : cases) {
        const ImportPlan plan = Plan(c.text, {.current = current});
        EXPECT_EQ(Sentences(plan.keptCrossovers), c.kept) << c.text;
        for (const std::string& kept : c.kept) {
            EXPECT_THAT(FormatImportReport(plan, 1), HasSubstr("\n  " + kept + "\n")) << c.text;
        }
    }
    // Without the output nothing is said of its crossovers.
    EXPECT_TRUE(Plan(band).keptCrossovers.empty());

    const ImportPlan plan = Plan(band, {.current = current});
    EXPECT_THAT(
        FormatImportReport(plan, 1, kSimplifiedChinese),
        HasSubstr(
            "\n  文件未设定高通分频器：输出的高通分频器保持不变，巴特沃斯 12 dB/Oct，80.2 Hz\n"));
    EXPECT_THAT(
        FormatImportReport(plan, 1, kTraditionalChinese),
        HasSubstr("\n  文件未設定低通分頻器：輸出的低通分頻器保持不變，甯克 24 dB/Oct，8072 Hz\n"));
    // An "off" crossover is named off, without its frequency.
    current.lowPass = {65, 8072};
    EXPECT_THAT(Sentences(Plan(band, {.current = current}).keptCrossovers),
                ::testing::Contains(
                    "the file sets no low-pass crossover: the output's stays as it is, off"));
}

TEST(EqImport, MoreBandFiltersThanBandsAreRefusedUnlessTheLargestAreKept) {
    const std::string text = Filters(17) + "Filter: ON PK Fc 5000 Hz Gain 0 dB Q 1\n";
    const ReadResult read = ReadEqText(text);
    const ImportPlan refused = PlanImport(read.eq);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.tooManyBandFilters);
    EXPECT_THAT(EnglishNote(refused.error), HasSubstr("17 band filters with a gain"));
    // A refused plan yields no slot values, so nothing of it can be written by mistake.
    EXPECT_TRUE(ImportSlotValues(refused, 0).empty());

    const ImportPlan kept = PlanImport(read.eq, {.keepLargest = true});
    ASSERT_TRUE(kept.ok);
    // Gains 1..17 dB: the two smallest go, and the 0 dB filter finds no band either.
    std::vector<int> notPlaced;
    for (const BandOutcome& band : kept.bandFilters) {
        if (!band.placed) notPlaced.push_back(band.requested.line);
    }
    EXPECT_EQ(notPlaced, (std::vector<int>{1, 2, 18}));
    EXPECT_DOUBLE_EQ(kept.bands[0].gainDb, 3.0);
    // The figure counts what was left out: the 1 dB and 2 dB bands are missing.
    EXPECT_GT(kept.fidelity.db, 1.9);

    // With room left, a 0 dB filter takes a band.
    const ImportPlan room = Plan(Filters(3) + "Filter: ON PK Fc 5000 Hz Gain 0 dB Q 1\n");
    EXPECT_EQ(room.bands[3], (Band{7, 5030, 0, 1.0}));
    // Equal gains keep the earlier line.
    const std::string half = "Filter: ON PK Fc 5000 Hz Gain -0.5 dB Q 1\n";
    const ImportPlan ties = Plan(Filters(14) + half + half, {.keepLargest = true});
    EXPECT_TRUE(ties.bandFilters[14].placed);
    EXPECT_FALSE(ties.bandFilters[15].placed);
}

TEST(EqImport, NumberedFiltersGoToTheirBandsOtherwiseInFileOrder) {
    const ImportPlan numbered = Plan(
        "Filter 9: ON PK Fc 990 Hz Gain 1 dB Q 1\n"
        "Filter 2: ON PK Fc 105 Hz Gain 2 dB Q 1\n"
        "Filter 16: ON HP Fc 30.3 Hz\n");
    // Band indexes start at 0, so filter 9 lands at index 8. Filter 16 is a crossover and needs no
    // band, so its number does not upset the numbering.
    EXPECT_DOUBLE_EQ(numbered.bands[8].gainDb, 1.0);
    EXPECT_DOUBLE_EQ(numbered.bands[1].gainDb, 2.0);
    const ImportPlan ordered = Plan(
        "Filter 9: ON PK Fc 990 Hz Gain 1 dB Q 1\n"
        "Filter 20: ON PK Fc 105 Hz Gain 2 dB Q 1\n");
    // Number 20 has no band, so the numbers are dropped for the whole file: filter 9 goes to the
    // first band as well, not to index 8.
    EXPECT_DOUBLE_EQ(ordered.bands[0].gainDb, 1.0);
    EXPECT_DOUBLE_EQ(ordered.bands[1].gainDb, 2.0);
    EXPECT_EQ(ordered.bandFilters[1].band, 1);
}

TEST(EqImport, SlotsAreTheChosenOutputsBandsAndTheCrossoversTheFileSets) {
    const ImportPlan plan = Plan(
        "Filter 1: ON LSC Fc 20.6 Hz Gain -2.5 dB Q 0.42\n"
        "Filter 2: ON LP Fc 2012 Hz\n");
    const auto values = ImportSlotValues(plan, 1);
    // 60 band values plus the kind and frequency of the low pass, the one crossover this file
    // sets.
    ASSERT_EQ(values.size(), 62U);
    std::set<int> slots;
    for (const auto& [slot, value] : values) slots.insert(slot);
    for (int band = 0; band < slot_map::kBandCount; ++band) {
        for (int field = 0; field < 4; ++field) {
            EXPECT_EQ(
                slots.count(slot_map::BandSlot(1, band, static_cast<slot_map::BandField>(field))),
                1U);
        }
    }
    EXPECT_EQ(slots.count(slot_map::LowPassKindSlot(1)), 1U);
    EXPECT_EQ(slots.count(slot_map::LowPassFreqSlot(1)), 1U);
    // The first band's four values as stored: kind 6, then 20.6 Hz as 206 tenths with the top bit
    // of 16 set, -2.5 dB as 475 (500 less 25 tenths), and Q 0.42 in hundredths.
    const std::pair<int, std::int32_t> first[] = {
        {99, 6}, {100, 0x8000 + 206}, {101, 475}, {102, 42}};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), values.begin()));
    // Crossover values follow the 60 band values. 2012 Hz is stored in whole hertz, without the
    // top bit.
    EXPECT_EQ(values[60], (std::pair<int, std::int32_t>{35, 9}));
    EXPECT_EQ(values[61], (std::pair<int, std::int32_t>{36, 2012}));
}

TEST(EqImport, AFileWithNothingSwitchedOnIsRefused) {
    // The text itself reads without error; the refusal comes from planning, since a preamp and a
    // filter marked OFF leave nothing to import.
    const ImportPlan plan = Plan("Preamp: -3 dB\nFilter 1: OFF PK Fc 100 Hz Gain 1 dB Q 1\n");
    EXPECT_FALSE(plan.ok);
    EXPECT_THAT(EnglishNote(plan.error), HasSubstr("no filter that is switched on"));
}

}  // namespace
}  // namespace qv::eq_exchange
