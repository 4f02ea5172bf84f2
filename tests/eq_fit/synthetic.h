#pragma once

// Measurements made for the fit's tests: what an output's filters would correct, a loudspeaker,
// a room.

#include <cmath>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "dsp/filter_curves.h"
#include "eq_exchange/output_eq.h"
#include "eq_exchange/output_levels.h"
#include "eq_fit/curve_reader.h"
#include "eq_fit/ladder_search.h"

namespace qv::eq_fit::test {

// 10 Hz .. 24 kHz at 1/200 octave, a measurement program's export density at low frequencies.
inline std::vector<double> MeasuredFrequencies() {
    std::vector<double> f;
    for (double hz = 10; hz < 24000; hz *= std::exp2(1.0 / 200)) f.push_back(hz);
    return f;
}

inline Curve CurveOf(const std::function<double(double)>& level, double noiseDb = 0,
                     unsigned seed = 1) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, noiseDb > 0 ? noiseDb : 1);
    Curve curve;
    curve.frequency = MeasuredFrequencies();
    for (double f : curve.frequency) {
        curve.level.push_back(level(f) + (noiseDb > 0 ? noise(random) : 0.0));
    }
    return curve;
}

// An output with these bands (the rest flat) and its crossovers off.
inline eq_exchange::OutputEq OutputWith(const std::vector<LadderBand>& bands) {
    eq_exchange::OutputEq eq;
    for (int b = 0; b < 15; ++b)
        eq.bands[static_cast<std::size_t>(b)] = eq_exchange::DefaultBand(b);
    for (std::size_t b = 0; b < bands.size(); ++b) eq.bands[b] = ToBand(bands[b]);
    eq.highPass = {64, 20};
    eq.lowPass = {65, 20000};
    return eq;
}

// The output's levels at these frequencies.
inline std::vector<double> LevelsOf(const eq_exchange::OutputEq& eq,
                                    const std::vector<double>& frequencies) {
    return eq_exchange::OutputLevels(eq, curves::ColumnTable(std::span<const double>(frequencies)));
}

// A measurement that `eq` corrects exactly to flat, 80 dB loud.
inline Curve CorrectedBy(const eq_exchange::OutputEq& eq, double noiseDb, unsigned seed) {
    Curve curve = CurveOf([](double) { return 80.0; }, noiseDb, seed);
    const std::vector<double> levels = LevelsOf(eq, curve.frequency);
    for (std::size_t i = 0; i < levels.size(); ++i) curve.level[i] -= levels[i];
    return curve;
}

inline double Bell(double f, double centre, double octaves) {
    const double x = std::log2(f / centre) / octaves;
    return std::exp(-x * x);
}

// A loudspeaker: a bass hump at 90 Hz, a treble dip around 5 kHz, a roll-off below 45 Hz.
inline double Loudspeaker(double f) {
    return 86 + 6 * Bell(f, 90, 0.6) - 5 * Bell(f, 5000, 0.45) -
           12 * std::max(0.0, std::log2(45 / f));
}

// A room: narrow modes at 43, 71, 118 and 170 Hz over a gently falling response.
inline double Room(double f) {
    return 78 - 0.5 * std::log2(f / 1000) + 10 * Bell(f, 43, 0.05) + 7 * Bell(f, 71, 0.04) -
           6 * Bell(f, 118, 0.05) + 8 * Bell(f, 170, 0.035);
}

inline double Rms(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

// Outputs whose bands lie on the ladders: shape, frequency index, Q index, gain in tenths.
inline const std::vector<std::vector<LadderBand>>& KnownBandSets() {
    static const std::vector<std::vector<LadderBand>> sets = {
        {{7, 40, 30, -60},
         {7, 70, 20, 45},
         {6, 25, 10, 35},
         {7, 120, 40, -80},
         {7, 150, 16, 30},
         {5, 190, 10, -40},
         {7, 205, 50, -50},
         {7, 100, 60, 25}},
        {{7, 20, 16, -90}, {7, 95, 45, -45}, {7, 160, 22, 20}, {7, 215, 8, -30}},
        {{6, 60, 12, -50},
         {7, 110, 36, -35},
         {7, 135, 70, -100},
         {7, 175, 25, 40},
         {5, 200, 14, 30},
         {7, 55, 55, -70}},
    };
    return sets;
}

// Files as automatic-EQ tools write them: ten filters anywhere between the ladders' entries,
// shelves, and a narrow filter at 57 Hz that snapping moves by half a ladder step.
struct AutoEqFile {
    const char* what;
    std::string text;
    double atMost;  // the refit's figure stays under this
};

inline const std::vector<AutoEqFile>& AutoEqFiles() {
    static const std::vector<AutoEqFile> files = {
        {"headphone, shelves and peaks",
         "Preamp: -6.4 dB\nFilter 1: ON LSC Fc 105 Hz Gain 5.8 dB Q 0.70\n"
         "Filter 2: ON PK Fc 137 Hz Gain -3.1 dB Q 0.62\nFilter 3: ON PK Fc 1873 Hz Gain 3.9 dB "
         "Q 1.83\nFilter 4: ON PK Fc 3126 Hz Gain -4.6 dB Q 3.47\nFilter 5: ON PK Fc 5480 Hz "
         "Gain 5.7 dB Q 4.12\nFilter 6: ON PK Fc 6229 Hz Gain -2.3 dB Q 2.71\nFilter 7: ON PK Fc "
         "7911 Hz Gain -5.1 dB Q 5.26\nFilter 8: ON PK Fc 19.7 Hz Gain 1.2 dB Q 0.93\nFilter 9: "
         "ON PK Fc 231 Hz Gain -0.9 dB Q 1.37\nFilter 10: ON HSC Fc 10000 Hz Gain -3.4 dB Q 0.70\n",
         0.12},
        {"ten peaking filters",
         "Filter 1: ON PK Fc 24.3 Hz Gain 6.1 dB Q 0.53\nFilter 2: ON PK Fc 203 Hz Gain -2.7 dB "
         "Q 0.77\nFilter 3: ON PK Fc 1132 Hz Gain 1.4 dB Q 1.27\nFilter 4: ON PK Fc 2541 Hz Gain "
         "-3.9 dB Q 2.09\nFilter 5: ON PK Fc 3619 Hz Gain 6.3 dB Q 3.91\nFilter 6: ON PK Fc 4712 "
         "Hz Gain -2.2 dB Q 5.13\nFilter 7: ON PK Fc 6180 Hz Gain 3.2 dB Q 4.45\nFilter 8: ON PK "
         "Fc 8633 Hz Gain -7.8 dB Q 3.38\nFilter 9: ON PK Fc 11213 Hz Gain 2.5 dB Q 1.62\n"
         "Filter 10: ON PK Fc 15784 Hz Gain -4.4 dB Q 0.91\n",
         0.12},
        {"a narrow filter at 57 Hz",
         "Filter 1: ON PK Fc 57 Hz Gain -9.0 dB Q 12.0\nFilter 2: ON PK Fc 33 Hz Gain 4.5 dB "
         "Q 1.1\n",
         0.5},
    };
    return files;
}

}  // namespace qv::eq_fit::test
