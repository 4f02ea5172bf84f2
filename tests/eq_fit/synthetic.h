#pragma once

// Measurements made for the fit's tests: what an output's filters would correct, a loudspeaker,
// a room.

#include <cmath>
#include <functional>
#include <random>
#include <span>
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

}  // namespace qv::eq_fit::test
