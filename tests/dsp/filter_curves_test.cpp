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
constexpr int kPeaking = 7;

std::vector<double> Band(const ColumnTable& table, int shape, double x, double y, double q,
                         double height = kHeight) {
    std::vector<double> out(table.Width(), 99.0);
    BandCurve(table, height, shape, x, y, q, out);
    return out;
}

double Angle(double frequency) {
    return frequency * kTwoPi / kSampleRate;
}

TEST(ColumnTableTest, ColumnsSpanTheLogAxisFrom19Hz) {
    const ColumnTable table(kWidth);
    ASSERT_EQ(table.Width(), kWidth);
    EXPECT_DOUBLE_EQ(table.Frequency(0), 19.0);
    // The last column stops one step short of 20 kHz.
    EXPECT_DOUBLE_EQ(table.Frequency(kWidth - 1), 19.0 * std::pow(20000.0 / 19.0, 804.0 / 805.0));
    EXPECT_DOUBLE_EQ(table.Omega(kWidth / 2), table.Frequency(kWidth / 2) * kTwoPi / 48000);
    EXPECT_EQ(ColumnTable(0).Width(), 0);
    EXPECT_EQ(ColumnTable(-3).Width(), 0);
}

TEST(BandCurveTest, ZeroDecibelBandIsFlatForEveryShapeAndQ) {
    const ColumnTable table(kWidth);
    for (int shape : {0, 5, 6, 7, 9}) {
        for (double q : {0.4, 1.4, 2.0, 5.0, 128.0}) {
            for (double x : {0.0, 250.0, 804.0}) {
                const std::vector<double> curve = Band(table, shape, x, 0.0, q);
                EXPECT_TRUE(
                    std::all_of(curve.begin(), curve.end(), [](double v) { return v == 0; }))
                    << "shape " << shape << " q " << q << " x " << x;
            }
        }
    }
}

TEST(BandCurveTest, PlusTwelveDecibelPeakIs120PixelsUpAt360) {
    const ColumnTable table(kWidth);
    // The marker of +12 dB sits 120 pixels above the 0 dB line.
    const std::vector<double> curve = Band(table, kPeaking, 400, -120, 1.4);
    EXPECT_NEAR(curve[400], -120.0, 1e-4);
    EXPECT_EQ(std::min_element(curve.begin(), curve.end()) - curve.begin(), 400);
    // Far from the centre the band returns to 0 dB.
    EXPECT_NEAR(curve[0], 0.0, 0.5);
    EXPECT_NEAR(curve[kWidth - 1], 0.0, 0.5);
}

TEST(BandCurveTest, ShelfQIsCappedAtTwo) {
    const ColumnTable table(kWidth);
    for (int shape : {5, 6}) {
        EXPECT_EQ(Band(table, shape, 300, -90, 5.0), Band(table, shape, 300, -90, 2.0));
        EXPECT_NE(Band(table, shape, 300, -90, 1.9), Band(table, shape, 300, -90, 2.0));
    }
    // A peaking band keeps its Q.
    EXPECT_NE(Band(table, kPeaking, 300, -90, 5.0), Band(table, kPeaking, 300, -90, 2.0));
}

TEST(BandCurveTest, GainComesFromTheMarkerInWholeTenths) {
    const ColumnTable table(kWidth);
    // On a 360 pixel plot one tenth of a decibel is 359/360 pixel; 50 pixels below the line give
    // trunc(50.14) = 50 tenths, i.e. -5.0 dB at the band's centre.
    EXPECT_NEAR(Band(table, kPeaking, 200, 50, 1.0)[200], DbToPixels(-5.0, kHeight), 1e-4);
    // A plot too small to have a gain axis draws every band flat rather than dividing by zero.
    const std::vector<double> tiny = Band(table, kPeaking, 200, 1, 1.0, 1.0);
    EXPECT_TRUE(std::all_of(tiny.begin(), tiny.end(), [](double v) { return v == 0; }));
}

TEST(BandCurveTest, EngineeringFormAgreesWithPixelForm) {
    const ColumnTable table(kWidth);
    struct Case {
        int shape;
        double x, y, gainDb, q;
    };
    // y = -120 and 50 pixels give +12.0 dB and -5.0 dB (see above).
    const Case cases[] = {{kPeaking, 400, -120, 12.0, 1.4},
                          {5, 123, 50, -5.0, 0.7},
                          {6, 700, -120, 12.0, 3.0},
                          {0, 10, 50, -5.0, 40.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape);
        std::vector<double> db(kWidth);
        BandLevels(table, c.shape, table.Frequency(static_cast<int>(c.x)), c.gainDb, c.q, db);
        const std::vector<double> pixels = Band(table, c.shape, c.x, c.y, c.q);
        for (int i = 0; i < kWidth; ++i) EXPECT_NEAR(pixels[i], DbToPixels(db[i], kHeight), 1e-9);
    }
    std::vector<double> db(kWidth);
    std::vector<double> pixels(kWidth);
    CrossoverLevels(table, 26, 150.0, db);
    CrossoverCurve(table, kHeight, 26, 150.0, pixels);
    for (int i = 0; i < kWidth; ++i) EXPECT_EQ(pixels[i], DbToPixels(db[i], kHeight));
}

TEST(DbToPixelsTest, ThirtySixDecibelsSpanThePlotDownward) {
    EXPECT_DOUBLE_EQ(DbToPixels(12.0, 360), -120.0);
    EXPECT_DOUBLE_EQ(DbToPixels(-24.0, 360), 240.0);
    EXPECT_DOUBLE_EQ(DbToPixels(-3.0, 180), 15.0);
}

// Textbook second-order sections (numerator and denominator not normalised), evaluated directly.
double TextbookDb(double b0, double b1, double b2, double a0, double a1, double a2, double omega) {
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    return 20 * std::log10(std::abs((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2)));
}

TEST(SectionLevelTest, AgreesWithTextbookSectionsAndClosedForms) {
    const double f0 = 1234.0;
    const double w0 = Angle(f0);
    const double gainDb = 7.5;
    const double q = 0.9;
    const double a = std::pow(10.0, gainDb / 40);
    const double alpha = std::sin(w0) / (2 * q);
    const double c = std::cos(w0);
    for (double f : {19.0, 300.0, 1234.0, 5000.0, 19000.0}) {
        const double omega = Angle(f);
        EXPECT_NEAR(SectionLevel(BandSection(kPeaking, f0, gainDb, q), omega),
                    TextbookDb(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c,
                               1 - alpha / a, omega),
                    1e-5)
            << f;
        EXPECT_NEAR(
            SectionLevel(DesignSection(SectionKind::LP2, f0, q * q), omega),
            TextbookDb((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha, omega), 1e-4)
            << f;
    }

    // At its centre a peaking band reaches its gain and a shelf half of it; a second-order
    // section's level at its corner is its Q in decibels, a first-order one is 3 dB down.
    EXPECT_NEAR(SectionLevel(BandSection(kPeaking, f0, gainDb, q), w0), gainDb, 1e-5);
    EXPECT_NEAR(SectionLevel(BandSection(5, f0, gainDb, q), w0), gainDb / 2, 1e-5);
    EXPECT_NEAR(SectionLevel(BandSection(6, f0, gainDb, q), w0), gainDb / 2, 1e-5);
    EXPECT_NEAR(SectionLevel(BandSection(6, f0, gainDb, q), Angle(19)), gainDb, 0.01);
    EXPECT_NEAR(SectionLevel(BandSection(5, f0, -gainDb, q), Angle(20000)), -gainDb, 0.3);
    for (SectionKind kind : {SectionKind::HP2, SectionKind::LP2}) {
        EXPECT_NEAR(SectionLevel(DesignSection(kind, f0, 2.25), w0), 20 * std::log10(1.5), 1e-5);
    }
    for (SectionKind kind : {SectionKind::HP1, SectionKind::LP1}) {
        EXPECT_NEAR(SectionLevel(DesignSection(kind, f0, 0), w0), -3.0103, 1e-4);
    }
}

// A constant gain g: the level is 20 times the float nearest to log10 of the float magnitude
// sqrtf(float(g²)).
double SinglePrecisionLevel(double gain) {
    const float magnitude = std::sqrt(static_cast<float>(gain * gain));
    return 20.0 * static_cast<float>(std::log10(static_cast<double>(magnitude)));
}

TEST(SectionLevelTest, MagnitudePassesThroughSinglePrecision) {
    // 1 + 1e-7 is no float: the level is that of the rounded magnitude.
    EXPECT_EQ(SectionLevel(Section{1.0 + 1e-7, 0, 0, 0, 0}, 0.3), SinglePrecisionLevel(1.0 + 1e-7));
    EXPECT_NE(SectionLevel(Section{1.0 + 1e-7, 0, 0, 0, 0}, 0.3), 20.0 * std::log10(1.0 + 1e-7));
    // Levels over the whole range, within and between powers of two, and the limits.
    for (int i = -3000; i <= 3000; ++i) {
        const double gain = std::pow(10.0, i / 200.0) * (1 + 1e-9 * (i % 7));
        ASSERT_EQ(SectionLevel(Section{gain, 0, 0, 0, 0}, 1.0), SinglePrecisionLevel(gain)) << gain;
    }
    EXPECT_EQ(SectionLevel(Section{1.0, 0, 0, 0, 0}, 1.0), 0.0);
    EXPECT_EQ(SectionLevel(Section{0.0, 0, 0, 0, 0}, 1.0), -INFINITY);
    EXPECT_EQ(SectionLevel(Section{1e-30, 0, 0, 0, 0}, 1.0), SinglePrecisionLevel(1e-30));
}

// The curves evaluate many columns at once with a quicker logarithm, which hands the values it
// cannot round with certainty to the accurate one; each column equals the single-angle level,
// over every shape, many gains and Qs, and deep crossover stop bands.
TEST(SectionLevelTest, CurvesMatchTheSingleAngleLevelBitForBit) {
    const ColumnTable table(kWidth);
    std::vector<double> db(kWidth);
    std::vector<Section> sections;
    for (int shape : {5, 6, 7}) {
        for (double gain = -24.0; gain <= 12.0; gain += 0.7) {
            for (double q : {0.4, 0.9, 4.0, 128.0}) {
                sections.push_back(BandSection(shape, 20 * std::pow(1.7, gain + 24), gain, q));
            }
        }
    }
    for (int code : {8, 9, 26, 27, 40, 41}) {
        for (double corner : {20.0, 80.0, 2500.0, 19000.0}) {
            for (const Section& s : CrossoverSections(code, corner)) sections.push_back(s);
        }
    }
    for (const Section& section : sections) {
        std::fill(db.begin(), db.end(), 0.0);
        AddSectionLevels(table, section, 1, db);
        for (int i = 0; i < kWidth; ++i) {
            ASSERT_EQ(db[i], SectionLevel(section, table.Omega(i))) << section.b0 << " " << i;
        }
    }
}

}  // namespace
}  // namespace qv::curves
