/*
 * Checks the work done before a fit: option strings become ranges, smoothings and targets, curves
 * are averaged onto a logarithmic grid, and PrepareInput joins these into an aligned measurement
 * and target. Curves come from formulas in synthetic.h, so the expected levels can be worked out
 * by hand. A refusal is read from ok and error, a range cut short from notes.
 */
#include "eq_fit/fit_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/eq_fit/synthetic.h"
#include "text/text_table.h"

namespace qv::eq_fit {
namespace {

using ::testing::HasSubstr;

TEST(FitInputTest, ParsesRangesSmoothingsAndTargets) {
    EXPECT_EQ(ParseRange("20-20000")->low, 20);
    EXPECT_EQ(ParseRange("40-16k")->high, 16000);
    EXPECT_EQ(ParseRange("31.5-8K")->low, 31.5);
    // Together with the accepted "20-20000", the pairs "19-20000" and "20-20001" pin both limits
    // as inclusive, and "100-100" shows that low must lie strictly below high. NaN needs its own
    // case because it compares false with any bound.
    for (const char* bad : {"", "20", "20-", "-20000", "19-20000", "20-20001", "500-400", "100-100",
                            "a-b", "20-20000x", "nan-1000"}) {
        EXPECT_FALSE(ParseRange(bad)) << bad;
    }
    EXPECT_EQ(*ParseSmoothing("1/12"), 12);
    EXPECT_EQ(*ParseSmoothing("1/1"), 1);
    // 0 stands for no smoothing, so "1/0" has to be refused below rather than reach the same value
    // by accident.
    EXPECT_EQ(*ParseSmoothing("none"), 0);
    for (const char* bad : {"", "12", "1/0", "1/97", "1/3.5", "2/3", "1/-3"}) {
        EXPECT_FALSE(ParseSmoothing(bad)) << bad;
    }
    EXPECT_EQ(ParseTarget("flat")->target.kind, Target::Kind::kFlat);
    EXPECT_EQ(ParseTarget("tilt:-0.8")->target.tiltDbPerOctave, -0.8);
    EXPECT_EQ(ParseTarget("harman.csv")->file, "harman.csv");
    for (const char* bad : {"", "tilt:", "tilt:x", "tilt:7", "tilt:nan"}) {
        EXPECT_FALSE(ParseTarget(bad)) << bad;
    }
}

TEST(FitInputTest, TheGridHasAtLeast48PointsPerOctaveAndEndsOnTheRange) {
    const std::vector<double> grid = LogGrid(20, 20000, 48);
    EXPECT_EQ(grid.front(), 20);
    EXPECT_EQ(grid.back(), 20000);
    // log2(1000) * 48 is 478.4, cut to 478 by the cast.
    EXPECT_GE(grid.size(), static_cast<std::size_t>(std::log2(1000.0) * 48));
    for (std::size_t i = 1; i < grid.size(); ++i) {
        EXPECT_LE(grid[i] / grid[i - 1], std::exp2(1.0 / 48) * (1 + 1e-12));
    }
}

// A dense, noisy measurement is averaged (not picked from); a narrow peak is widened and
// lowered by the window, a broad one kept.
TEST(FitInputTest, SmoothingAveragesOverTheWindow) {
    // Noise of 2 dB deviation at 200 points per octave: a 1/6 octave window holds about 33 points,
    // so averaging leaves roughly 2 / sqrt(33) = 0.35 dB.
    const Curve noisy = test::CurveOf([](double) { return 0.0; }, 2.0, 7);
    const std::vector<double> grid = LogGrid(100, 10000, 48);
    double worst = 0;
    for (double level : SmoothedAt(noisy, 6, grid)) worst = std::max(worst, std::fabs(level));
    EXPECT_LT(worst, 1.5);
    const Curve peaks = test::CurveOf(
        [](double f) { return 6 * test::Bell(f, 1000, 0.02) + 6 * test::Bell(f, 100, 1.0); });
    const std::vector<double> at = {100, 1000};
    const std::vector<double> smoothed = SmoothedAt(peaks, 12, at);
    EXPECT_NEAR(smoothed[0], 6, 0.1);
    // A plain dB average of the 0.02 octave bell over 1/12 octave gives about 6 * 0.02 * 1.77 * 12
    // = 2.5 dB.
    EXPECT_LT(smoothed[1], 3);
    EXPECT_NEAR(SmoothedAt(peaks, 0, at)[1], 6, 0.2);
}

// The level is aligned by the median difference: a deep dip over a third of the range does not
// pull it.
TEST(FitInputTest, AlignsTheMeasurementToTheTargetOverTheRange) {
    // The dip spans 1.3 of the 6.6 octaves, so a mean would move by about 4 dB where the median
    // stays at 87.
    const Curve dipped = test::CurveOf([](double f) { return f > 2000 && f < 5000 ? 67 : 87; });
    const FitInput flat = PrepareInput(dipped, {}, {100, 10000}, 0);
    ASSERT_TRUE(flat.ok);
    EXPECT_NEAR(flat.alignDb, -87, 1e-9);
    EXPECT_NEAR(flat.measurement.front(), 0, 1e-9);

    Target tilt;
    tilt.kind = Target::Kind::kTilt;
    tilt.tiltDbPerOctave = -1;
    const Curve rising = test::CurveOf([](double f) { return 87 + std::log2(f / 1000); });
    const FitInput tilted = PrepareInput(rising, tilt, {100, 10000}, 0);
    ASSERT_TRUE(tilted.ok);
    // Rising 1 dB per octave against a target falling as much: 2 dB per octave apart.
    const auto apart = [&](std::size_t i) { return tilted.measurement[i] - tilted.target[i]; };
    EXPECT_NEAR(apart(tilted.frequency.size() - 1) - apart(0), 2 * std::log2(100.0), 1e-3);
    EXPECT_TRUE(tilted.notes.empty());
}

TEST(FitInputTest, RefusesTooFewPointsAndNarrowsARangeBeyondTheMeasurement) {
    Curve sparse;
    // Yields 100, 150, 225, 337.5, 506 and 759 Hz, the six points the message must count.
    for (double f = 100; f <= 1000; f *= 1.5) {
        sparse.frequency.push_back(f);
        sparse.level.push_back(0);
    }
    const FitInput refused = PrepareInput(sparse, {}, {20, 20000}, 12);
    ASSERT_FALSE(refused.ok);
    EXPECT_EQ(refused.error.code, FitCode::kTooFewPoints);
    EXPECT_THAT(FitNoteText(refused.error, kEnglish), HasSubstr("only 6 points"));

    Curve partial = test::CurveOf([](double) { return 0.0; });
    while (partial.frequency.back() > 12000) {
        partial.frequency.pop_back();
        partial.level.pop_back();
    }
    const FitInput narrowed = PrepareInput(partial, {}, {20, 20000}, 12);
    ASSERT_TRUE(narrowed.ok);
    EXPECT_LT(narrowed.range.high, 12000);
    EXPECT_EQ(narrowed.frequency.back(), narrowed.range.high);
    // One note only: the measurement starts at 10 Hz, so the low end of 20 Hz stands.
    ASSERT_EQ(narrowed.notes.size(), 1u);
    EXPECT_EQ(narrowed.notes[0].code, FitCode::kRangeNarrowed);
}

}  // namespace
}  // namespace qv::eq_fit
