/*
 * Runs a fit from the raw measurement to band settings and error figures. FitMeasurement checks
 * the options, has the input smoothed and aligned, works out the response the output should add
 * and hands that to the ladder search. The bands found are then placed in the output, and the
 * responses before and after are computed on the same grid, so their errors can be compared. Each
 * early return leaves ok false and the error filled in.
 */
#include "eq_fit/fit.h"

#include <algorithm>
#include <cmath>

#include "eq_exchange/output_eq.h"
#include "eq_exchange/output_levels.h"

namespace qv::eq_fit {
namespace {

namespace eqx = eq_exchange;

// Both lists must lie on the same grid; the length is taken from a alone.
std::vector<double> Plus(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> sum(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) sum[i] = a[i] + b[i];
    return sum;
}

std::vector<double> OutputOn(const eqx::OutputEq& eq, const std::vector<double>& frequency) {
    return eqx::OutputLevels(eq, curves::ColumnTable(std::span<const double>(frequency)));
}

}  // namespace

std::optional<FitNote> CheckFitOptions(const FitOptions& options) {
    if (options.bands < 1 || options.bands > kMaxBands) {
        return FitNote{0, FitCode::kBadBands, {double(options.bands)}, {}};
    }
    // Written as a negated range test so that NaN, which fails each comparison, is refused as
    // well.
    if (!(options.maxBoostDb >= 0 && options.maxBoostDb <= kProcessorMaxBoostDb)) {
        return FitNote{0, FitCode::kBadMaxBoost, {options.maxBoostDb}, {}};
    }
    return std::nullopt;
}

namespace {

// The used bands in order of frequency from band 1 on; the rest at their defaults.
void PlaceBands(const std::vector<LadderBand>& found, FitResult& result) {
    std::vector<LadderBand> used;
    for (const LadderBand& band : found) {
        // A band with no gain would only take up a slot.
        if (band.gain10 != 0) used.push_back(band);
    }
    std::stable_sort(used.begin(), used.end(),
                     [](const LadderBand& a, const LadderBand& b) { return a.freq < b.freq; });
    // All the slots are written, so no band of the present output survives. With four used bands,
    // slots 0 to 3 hold them and 4 to 14 get defaults.
    for (int b = 0; b < kMaxBands; ++b) {
        const auto index = static_cast<std::size_t>(b);
        if (index < used.size()) {
            result.eq.bands[index] = ToBand(used[index]);
            result.usedBands.push_back(b);
        } else {
            result.eq.bands[index] = eqx::DefaultBand(b);
        }
    }
}

}  // namespace

// The lists run in parallel, and an empty response gives zeros. Errors of 1 and -3 dB give an RMS
// of sqrt(10 / 2), about 2.24, and a largest of 3. Of equal largest errors the first keeps its
// frequency.
ErrorFigures ErrorsOf(const std::vector<double>& response, const std::vector<double>& target,
                      const std::vector<double>& frequency) {
    ErrorFigures figures;
    double squares = 0;
    for (std::size_t i = 0; i < response.size(); ++i) {
        const double error = response[i] - target[i];
        squares += error * error;
        if (std::fabs(error) > figures.largest) {
            figures.largest = std::fabs(error);
            figures.atHz = frequency[i];
        }
    }
    if (!response.empty()) figures.rms = std::sqrt(squares / static_cast<double>(response.size()));
    return figures;
}

FitResult FitMeasurement(const Curve& measurement, const Target& target,
                         const eqx::OutputEq& present, const FitOptions& options,
                         FitControl* control) {
    FitResult result;
    if (const std::optional<FitNote> bad = CheckFitOptions(options)) {
        result.error = *bad;
        return result;
    }
    result.input =
        PrepareInput(measurement, target, options.range, options.smoothing, options.perOctave);
    if (!result.input.ok) {
        result.error = result.input.error;
        return result;
    }
    const FitInput& input = result.input;
    // What the output should add, with boosts held at the limit: a deep dip (a cancellation, a
    // room null) takes no more than the limit.
    std::vector<double> desired(input.frequency.size());
    for (std::size_t i = 0; i < desired.size(); ++i) {
        // A dip 20 dB under the target asks for 20 and gets a limit of 6; a peak 5 dB over it asks
        // for -5, since cuts are not limited here.
        desired[i] = std::min(input.target[i] - input.measurement[i], options.maxBoostDb);
    }
    SearchSettings settings;
    settings.bands = options.bands;
    // The limit in tenths of a dB, 6.0 becoming 60. Rounding keeps a product just under a whole
    // number from losing a tenth.
    settings.maxGain10 = static_cast<int>(std::lround(options.maxBoostDb * 10));
    settings.boostLimit = options.maxBoostDb;
    settings.crossovers = options.crossovers;
    SearchStart start;
    start.highPass = present.highPass;
    start.lowPass = present.lowPass;
    const curves::ColumnTable grid{std::span<const double>(input.frequency)};
    const SearchResult found = SearchLadders(grid, desired, start, settings, control);
    // A cancelled fit carries both the flag and an error, and its output settings are not filled
    // in.
    if (found.cancelled) {
        result.cancelled = true;
        result.error = {0, FitCode::kCancelled, {}, {}};
        return result;
    }
    // Starts from the present output so that whatever the fit does not set is kept; the filters
    // and bands are then overwritten.
    result.eq = present;
    result.eq.highPass = found.highPass;
    result.eq.lowPass = found.lowPass;
    PlaceBands(found.bands, result);
    result.before = Plus(input.measurement, OutputOn(present, input.frequency));
    // Needs result.eq complete, so it comes after the filters are set and PlaceBands has run.
    result.predicted = Plus(input.measurement, OutputOn(result.eq, input.frequency));
    result.errorBefore = ErrorsOf(result.before, input.target, input.frequency);
    result.errorAfter = ErrorsOf(result.predicted, input.target, input.frequency);
    result.ok = true;
    return result;
}

}  // namespace qv::eq_fit
