#pragma once

// Fits one output group's equaliser to a measurement: the measurement is smoothed and aligned
// to the target over the fit range, and the bands (and, when asked, the crossovers) are searched
// on the processor's ladders so that the measurement plus the output's response comes closest to
// the target. The measurement is the response the output's filters act on (taken with the
// equaliser bypassed and the crossovers off, or with them counted in the target).

#include <optional>
#include <vector>

#include "eq_exchange/eq_filters.h"
#include "eq_fit/curve_reader.h"
#include "eq_fit/fit_input.h"
#include "eq_fit/fit_note.h"
#include "eq_fit/ladder_search.h"

namespace qv::eq_fit {

inline constexpr int kMaxBands = 15;
inline constexpr double kDefaultMaxBoostDb = 6.0;
inline constexpr double kProcessorMaxBoostDb = 12.0;

struct FitOptions {
    int bands = kMaxBands;                   // 1..15
    double maxBoostDb = kDefaultMaxBoostDb;  // 0..12
    bool crossovers = false;                 // the crossovers are chosen too
    FitRange range;
    int smoothing = kDefaultSmoothing;  // 1/N octave; 0 none
    int perOctave = kPointsPerOctave;
};

// The number of bands and the boost limit: nothing when they can be used.
std::optional<FitNote> CheckFitOptions(const FitOptions& options);

// RMS and largest |error| in dB over the fit grid, and where the largest lies.
struct ErrorFigures {
    double rms = 0;
    double largest = 0;
    double atHz = 0;
};

ErrorFigures ErrorsOf(const std::vector<double>& response, const std::vector<double>& target,
                      const std::vector<double>& frequency);

struct FitResult {
    bool ok = false;
    FitNote error;  // when not ok
    bool cancelled = false;
    FitInput input;                 // the grid, the smoothed and aligned measurement, the target
    eq_exchange::OutputEq eq;       // the output after the fit
    std::vector<int> usedBands;     // bands with a gain, from 0
    std::vector<double> before;     // measurement plus the output as it was
    std::vector<double> predicted;  // measurement plus the output after the fit
    ErrorFigures errorBefore;
    ErrorFigures errorAfter;
};

// `present` is the output as it is: the crossovers stay as they are unless options.crossovers,
// and it gives the error before. Bands the fit does not use are 0 dB peaking at their default
// frequencies.
FitResult FitMeasurement(const Curve& measurement, const Target& target,
                         const eq_exchange::OutputEq& present, const FitOptions& options,
                         FitControl* control = nullptr);

}  // namespace qv::eq_fit
