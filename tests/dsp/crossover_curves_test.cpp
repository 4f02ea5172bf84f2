#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "dsp/filter_curves.h"

namespace qv::curves {
namespace {

constexpr int kWidth = 805;
constexpr double kHeight = 360;

std::vector<double> Crossover(const ColumnTable& table, int code, double frequency) {
    std::vector<double> out(table.Width(), 99.0);
    CrossoverCurve(table, kHeight, code, frequency, out);
    return out;
}

bool AllZero(const std::vector<double>& curve) {
    return std::all_of(curve.begin(), curve.end(), [](double v) { return v == 0.0; });
}

TEST(CrossoverCurveTest, OffCodesAndOutOfRangeFrequenciesAreFlat) {
    const ColumnTable table(kWidth);
    struct Case {
        int code;
        double frequency;
        bool flat;
    };
    const Case cases[] = {
        {20, 19.0, true},   {20, 20.0, false},  {20, 20000.0, false}, {20, 20000.1, true},
        {21, 19.0, true},   {21, 20.0, false},  {21, 19999.0, false}, {21, 20000.0, true},
        {64, 1000.0, true}, {65, 1000.0, true}, {66, 1000.0, true},   {67, 1000.0, true},
        {68, 1000.0, true}, {69, 1000.0, true}, {32, 1000.0, true},   {39, 1000.0, true},
        {7, 1000.0, true},  {70, 1000.0, true}, {-2, 1000.0, true},   {40, NAN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at " << c.frequency);
        EXPECT_EQ(CrossoverIsFlat(c.code, c.frequency), c.flat);
        EXPECT_EQ(AllZero(Crossover(table, c.code, c.frequency)), c.flat);
    }
}

TEST(CrossoverCurveTest, KnownCodesAreTheTableCodes) {
    for (int code = -5; code < 80; ++code) {
        const bool known = (code >= 8 && code <= 31) || (code >= 40 && code <= 69);
        bool reported = !known;
        const std::vector<Section> sections = CrossoverSections(code, 1000.0, &reported);
        EXPECT_EQ(IsKnownCrossoverCode(code), known) << code;
        EXPECT_EQ(reported, known) << code;
        EXPECT_EQ(sections.empty(), !known || code >= 64) << code;
    }
}

// Level in dB of a cascade, evaluated as a plain complex polynomial quotient.
double CascadeDb(const std::vector<Section>& sections, double omega) {
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    double db = 0;
    for (const Section& s : sections) {
        const std::complex<double> h =
            (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
        db += 20 * std::log10(std::abs(h));
    }
    return db;
}

struct SlopeCase {
    int highPassCode;
    double slopeDbPerOctave;
    double cornerDb;  // level at the corner frequency
};

// Butterworth filters of every order are 3 dB down at the corner and Linkwitz-Riley filters 6 dB;
// the second-order sections of the Bessel rows (Q² = 1/3) are 4.77 dB down each.
constexpr double kBw = -3.0103;
constexpr double kLr = -6.0206;
constexpr double kBessel2 = -4.7712;
const SlopeCase kSlopes[] = {
    {40, 6, kBw},           {42, 6, kBw},
    {44, 6, kBw},           {8, 12, kBw},
    {10, 12, kBessel2},     {12, 12, kLr},
    {14, 18, kBw},          {16, 18, kBw + kBessel2},
    {18, 18, kLr},          {20, 24, kBw},
    {22, 24, 2 * kBessel2}, {24, 24, kLr},
    {46, 30, kBw},          {48, 30, kBw + 2 * kBessel2},
    {50, 30, kLr},          {52, 36, kBw},
    {54, 36, 3 * kBessel2}, {56, 36, kLr},
    {58, 42, kBw},          {60, 42, kBw + 3 * kBessel2},
    {62, 42, kLr},          {26, 48, kBw},
    {28, 48, 4 * kBessel2}, {30, 48, kLr},
};

TEST(CrossoverCurveTest, EveryCodeHasItsCornerLevelAndSlope) {
    const ColumnTable table(kWidth);
    // Corner columns: a low corner for the high-pass filters (so an octave far below it is still on
    // the axis) and a mid one for the low-pass filters (far above it bilinear warping is small).
    const int highPassCorner = 400;  // about 1 kHz
    const int lowPassCorner = 150;   // about 70 Hz
    for (const SlopeCase& c : kSlopes) {
        for (const bool lowPass : {false, true}) {
            const int code = c.highPassCode + lowPass;
            SCOPED_TRACE(testing::Message() << "code " << code);
            const int corner = lowPass ? lowPassCorner : highPassCorner;
            const double fc = table.Frequency(corner);
            std::vector<double> db(kWidth);
            CrossoverLevels(table, code, fc, db);

            // The high-pass and low-pass constants differ in their last digits.
            EXPECT_NEAR(db[corner], c.cornerDb, 0.01);
            // Far from the corner every section falls at its full slope.
            const auto at = [&](double f) {
                const double omega = f * kTwoPi / kSampleRate;
                return CascadeDb(CrossoverSections(code, fc, nullptr), omega);
            };
            const double near = lowPass ? 8 * fc : fc / 8;
            const double far = lowPass ? 16 * fc : fc / 16;
            EXPECT_NEAR(at(near) - at(far), c.slopeDbPerOctave, 0.5);
            // The curve's columns agree with the plain complex evaluation of the same sections.
            for (int column : {0, 100, corner, 600, kWidth - 1}) {
                EXPECT_NEAR(db[column], at(table.Frequency(column)),
                            1e-4 * (1 + std::abs(db[column])))
                    << column;
            }
        }
    }
}

TEST(CrossoverCurveTest, TwentyFourDbCornersInPixels) {
    const ColumnTable table(kWidth);
    const int corner = 500;
    const double fc = table.Frequency(corner);
    // 3 dB and 6 dB below 0 dB on a 360 pixel plot are 30 and 60 pixels down.
    EXPECT_NEAR(Crossover(table, 20, fc)[corner], 30.103, 0.01);
    EXPECT_NEAR(Crossover(table, 21, fc)[corner], 30.103, 0.01);
    EXPECT_NEAR(Crossover(table, 24, fc)[corner], 60.206, 0.01);
    EXPECT_NEAR(Crossover(table, 25, fc)[corner], 60.206, 0.01);
}

}  // namespace
}  // namespace qv::curves
