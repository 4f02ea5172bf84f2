#pragma once

// What a fit works on: the measurement smoothed and resampled onto a log-frequency grid over the
// fit range, the target on the same grid, and the measurement's level aligned to the target (by
// the median of their difference over the range).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eq_fit/curve_reader.h"
#include "eq_fit/fit_note.h"

namespace qv::eq_fit {

struct FitRange {
    double low = 20.0;
    double high = 20000.0;
};

// "LO-HI" in hertz, a "k" after a number for kilohertz: "20-20000", "40-16k". Both ends within
// 20 Hz .. 20 kHz, the low end below the high one.
std::optional<FitRange> ParseRange(std::string_view text);

// "1/N" for 1/N octave (N 1..96), or "none" (0).
std::optional<int> ParseSmoothing(std::string_view text);

// The target: flat, a tilt in dB per octave (through 0 dB at 1 kHz), or a curve.
struct Target {
    enum class Kind { kFlat, kTilt, kCurve };
    Kind kind = Kind::kFlat;
    double tiltDbPerOctave = 0;
    Curve curve;
};

// "flat" or "tilt:X" (X within -6..6); anything else is the name of a curve file, given back in
// `file`. Nothing for a "tilt:" without a usable number.
struct TargetWord {
    Target target;
    std::string file;  // non-empty: read the target curve from this file
};
std::optional<TargetWord> ParseTarget(std::string_view text);

inline constexpr int kPointsPerOctave = 48;
inline constexpr int kMinPointsInRange = 10;
inline constexpr int kDefaultSmoothing = 12;

// Log-spaced frequencies from low to high, both included, at least `perOctave` to the octave.
std::vector<double> LogGrid(double low, double high, int perOctave);

// The curve's level at each frequency, linear in log frequency between its points and held at
// its end values beyond them.
std::vector<double> LevelsAt(const Curve& curve, const std::vector<double>& frequencies);

// The curve averaged over a window 1/fraction octave wide around each frequency (the raw
// points of the window when it holds any), at the given frequencies; 0 leaves it unsmoothed.
std::vector<double> SmoothedAt(const Curve& curve, int fraction,
                               const std::vector<double>& frequencies);

std::vector<double> TargetAt(const Target& target, const std::vector<double>& frequencies);

struct FitInput {
    bool ok = false;
    FitNote error;
    std::vector<double> frequency;    // the grid
    std::vector<double> measurement;  // smoothed, level aligned to the target
    std::vector<double> target;
    double alignDb = 0;  // what was added to the measurement
    FitRange range;      // the range fitted: the one asked for, within the measurement's
    std::vector<FitNote> notes;
};

// Refuses a range that holds fewer than 10 points of the measurement; narrows one that reaches
// beyond it (with a note).
FitInput PrepareInput(const Curve& measurement, const Target& target, FitRange range, int smoothing,
                      int perOctave = kPointsPerOctave);

}  // namespace qv::eq_fit
