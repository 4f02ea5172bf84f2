// The fit on measurements made for it: outputs whose bands lie on the ladders (the fit must find
// a response within 0.1 dB RMS of the target), a loudspeaker and a room.
#include "eq_fit/fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "eq_exchange/output_eq.h"
#include "tests/eq_fit/synthetic.h"

namespace qv::eq_fit {
namespace {

using test::LevelsOf;

// Serves as the present output in the fits below: default bands and crossovers off, so whatever
// differs in a result came from the fit.
const eq_exchange::OutputEq kFlat = test::OutputWith({});

// The fitted output against the one the measurement was made from, but for the level the
// alignment takes out.
double RmsApart(const eq_exchange::OutputEq& a, const eq_exchange::OutputEq& b,
                const std::vector<double>& grid) {
    const std::vector<double> la = LevelsOf(a, grid), lb = LevelsOf(b, grid);
    std::vector<double> diff(la.size());
    for (std::size_t i = 0; i < diff.size(); ++i) diff[i] = la[i] - lb[i];
    // Taking out the mean makes a constant offset free: differences of 1, 2 and 3 dB become -1, 0
    // and 1, an RMS of 0.82 dB.
    const double mean = std::accumulate(diff.begin(), diff.end(), 0.0) / diff.size();
    for (double& d : diff) d -= mean;
    return test::Rms(diff, std::vector<double>(diff.size(), 0.0));
}

// Call it only after asserting result.ok. The ASSERT inside returns from this helper alone: a band
// off the ladders skips the remaining checks here, while the calling test goes on.
void ExpectOnTheLadders(const FitResult& result, const FitOptions& options) {
    int used = 0;
    for (const eq_exchange::Band& band : result.eq.bands) {
        const std::optional<LadderBand> ladder = ToLadder(band);
        ASSERT_TRUE(ladder) << band.frequency << " " << band.q << " " << band.gainDb;
        EXPECT_LE(band.gainDb, options.maxBoostDb);
        // A band at 0 dB does not count as used, whatever its frequency and Q, and usedBands has
        // to agree with that count.
        used += band.gainDb != 0;
    }
    EXPECT_LE(used, options.bands);
    EXPECT_EQ(used, static_cast<int>(result.usedBands.size()));
}

TEST(FitQualityTest, FindsKnownBandSetsOnTheLaddersWithinATenthOfADecibel) {
    FitOptions options;
    // The known sets boost by 4.5 dB at most, so a limit of 12 does not shape the answer.
    // Smoothing is off because it would lower the narrow bands the fit has to recover.
    options.maxBoostDb = 12;
    options.smoothing = 0;
    unsigned seed = 1;
    for (const auto& set : test::KnownBandSets()) {
        const eq_exchange::OutputEq truth = test::OutputWith(set);
        // The measurement is 80 dB minus the response of truth, so fitting it to the default
        // target should give that response back. Responses are compared, not bands, since another
        // order or mix of bands may sum to the same curve.
        const FitResult result =
            FitMeasurement(test::CorrectedBy(truth, 0.05, seed++), {}, kFlat, options);
        ASSERT_TRUE(result.ok);
        ExpectOnTheLadders(result, options);
        EXPECT_LT(RmsApart(result.eq, truth, result.input.frequency), 0.1) << set.size();
        EXPECT_LT(result.errorAfter.rms, 0.1);
        // Guards the two limits above: a set that hardly bends the curve would meet them without
        // any fit.
        EXPECT_GT(result.errorBefore.rms, 1.0);
    }
}

TEST(FitQualityTest, CorrectsALoudspeakerWithoutBoostingBeyondTheLimit) {
    const Curve speaker = test::CurveOf(test::Loudspeaker, 0.3, 5);
    FitOptions options;
    // At 30 Hz the roll-off is 12 * log2(45 / 30) = 7 dB deep, which gives the fit a reason to
    // boost at the bottom of the range.
    options.range = {30, 16000};
    const FitResult result = FitMeasurement(speaker, {}, kFlat, options);
    ASSERT_TRUE(result.ok);
    ExpectOnTheLadders(result, options);
    EXPECT_LT(result.errorAfter.rms, 0.3);
    EXPECT_LT(result.errorAfter.rms, result.errorBefore.rms / 5);
    // The summed response boosts no more than the limit (within the search's tolerance).
    const std::vector<double> output = LevelsOf(result.eq, result.input.frequency);
    // Checking band by band cannot show this: two overlapping bands of 4 dB each can add up to
    // nearly 8 dB.
    EXPECT_LT(*std::max_element(output.begin(), output.end()), options.maxBoostDb + 0.1);
}

TEST(FitQualityTest, CutsTheNarrowModesOfARoom) {
    const Curve room = test::CurveOf(test::Room, 0.2, 9);
    FitOptions options;
    options.range = {25, 300};
    // The modes are only 0.035 to 0.05 octave wide, so a broader window would flatten them before
    // the fit sees them.
    options.smoothing = 24;
    const FitResult result = FitMeasurement(room, {}, kFlat, options);
    ASSERT_TRUE(result.ok);
    ExpectOnTheLadders(result, options);
    EXPECT_LT(result.errorAfter.rms, 0.4);
    EXPECT_LT(result.errorAfter.largest, 1.5);
    // The 118 Hz feature is left out because it is a dip, which calls for a boost and not a cut.
    // The tolerance of 0.1 octave accepts 40.1 to 46.1 Hz for the 43 Hz mode.
    for (double mode : {43.0, 71.0, 170.0}) {
        const bool cut = std::any_of(
            result.eq.bands.begin(), result.eq.bands.end(), [mode](const eq_exchange::Band& band) {
                return band.gainDb < -3 && std::fabs(std::log2(band.frequency / mode)) < 0.1;
            });
        EXPECT_TRUE(cut) << mode;
    }
}

TEST(FitQualityTest, KeepsToTheBandsAndTheCrossoversItIsGiven) {
    const Curve speaker = test::CurveOf(test::Loudspeaker);
    eq_exchange::OutputEq present = kFlat;
    present.highPass = {20, 35.7};
    present.lowPass = {27, 18000};
    FitOptions options;
    options.bands = 4;
    const FitResult result = FitMeasurement(speaker, {}, present, options);
    ASSERT_TRUE(result.ok);
    ExpectOnTheLadders(result, options);
    EXPECT_EQ(result.eq.highPass, present.highPass);
    EXPECT_EQ(result.eq.lowPass, present.lowPass);
    // With four bands allowed, the fit has to use the first four slots and leave the other eleven
    // exactly at their defaults.
    for (int b = 4; b < 15; ++b) {
        EXPECT_EQ(result.eq.bands[static_cast<std::size_t>(b)], eq_exchange::DefaultBand(b));
    }
}

// A subwoofer's target rolls off below 80 Hz as a 24 dB/Oct Butterworth high pass does: the fit
// may choose the crossover only when told.
TEST(FitQualityTest, ChoosesACrossoverFromTheCodesWhenAllowed) {
    eq_exchange::OutputEq rolloff = kFlat;
    rolloff.highPass = {20, 80.2};
    const Curve flat = test::CurveOf([](double) { return 90.0; });
    Target target;
    target.kind = Target::Kind::kCurve;
    target.curve.frequency = test::MeasuredFrequencies();
    // The measurement is flat, so the whole roll-off has to come from the fitted output, and the
    // best answer is the high pass the target was computed from.
    target.curve.level = LevelsOf(rolloff, target.curve.frequency);
    FitOptions options;
    options.range = {20, 2000};
    options.crossovers = true;
    const FitResult result = FitMeasurement(flat, target, kFlat, options);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.eq.highPass.code, 20);
    EXPECT_NEAR(result.eq.highPass.frequency, 80.2, 2.5);
    EXPECT_LT(result.errorAfter.rms, 0.1);
    // The same input without permission: the present high pass must come back untouched, however
    // much worse the match.
    options.crossovers = false;
    EXPECT_EQ(FitMeasurement(flat, target, kFlat, options).eq.highPass, kFlat.highPass);
}

TEST(FitQualityTest, RefusesBadOptionsAndStopsWhenCancelled) {
    const Curve speaker = test::CurveOf(test::Loudspeaker);
    // The band counts 0 and 16 lie just outside 1 to 15, and 12.5 dB lies above the 12 dB accepted
    // earlier in these tests.
    for (const auto& [bands, boost] : {std::pair{0, 6.0}, {16, 6.0}, {15, 12.5}, {15, -1.0}}) {
        FitOptions options;
        options.bands = bands;
        options.maxBoostDb = boost;
        const FitResult result = FitMeasurement(speaker, {}, kFlat, options);
        EXPECT_FALSE(result.ok) << bands << " " << boost;
    }
    FitControl control;
    // Set before the call, so the outcome does not depend on timing. The cancelled flag is what
    // tells this result from a refusal, as ok is false for both.
    control.cancel = true;
    const FitResult cancelled = FitMeasurement(speaker, {}, kFlat, {}, &control);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.error.code, FitCode::kCancelled);
}

}  // namespace
}  // namespace qv::eq_fit
