/*
 * Parses the range, smoothing and target options and turns a raw measurement into the grid, levels
 * and target that the fit works on. PrepareInput first narrows the range to what was measured,
 * then builds a logarithmic grid, puts the smoothed measurement and the target on it, and shifts
 * the measurement to the target's level. LevelsAt does the interpolation for measurement,
 * smoothing and target curves alike. Curves must hold at least one point, with positive, strictly
 * rising frequencies. The functions share no state.
 */
#include "eq_fit/fit_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace qv::eq_fit {
namespace {

constexpr double kLowest = 20.0;
constexpr double kHighest = 20000.0;
constexpr double kMaxTilt = 6.0;
constexpr int kMaxSmoothing = 96;
// The frequency at which a tilted target passes through 0 dB.
constexpr double kTiltPivot = 1000.0;
// The smoothing first gathers the raw points on a grid this fine (or four points per window).
constexpr int kFinePerOctave = 96;

// The whole text must be one finite number. from_chars takes no leading '+', so it is removed
// first.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "2.5k" gives 2500. A lone "k" leaves an empty text, which Number refuses.
std::optional<double> Hertz(std::string_view text) {
    double scale = 1;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
        text.remove_suffix(1);
        scale = 1000;
    }
    const std::optional<double> value = Number(text);
    if (!value) return std::nullopt;
    return *value * scale;
}

// Index of the first point at or above f.
std::size_t FirstNotBelow(const std::vector<double>& values, double f) {
    return static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), f) -
                                    values.begin());
}

}  // namespace

std::optional<FitRange> ParseRange(std::string_view text) {
    // Searching from index 1 keeps a leading minus sign from being taken for the dash. "20-20k"
    // splits into 20 and 20000.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<double> low = Hertz(text.substr(0, dash));
    const std::optional<double> high = Hertz(text.substr(dash + 1));
    if (!low || !high || *low < kLowest || *high > kHighest || !(*low < *high)) {
        return std::nullopt;
    }
    return FitRange{*low, *high};
}

// "1/6" gives 6. The result 0 means no smoothing and comes only from "none" or "0"; "1/0" is
// refused.
std::optional<int> ParseSmoothing(std::string_view text) {
    if (text == "none" || text == "0") return 0;
    if (!text.starts_with("1/")) return std::nullopt;
    text.remove_prefix(2);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < 1 ||
        n > kMaxSmoothing) {
        return std::nullopt;
    }
    return n;
}

// A word that is neither "flat" nor a tilt is returned as a file name with the curve still empty;
// the caller has to read it before the target is used. A bad number after "tilt:" gives nothing
// rather than a file name.
std::optional<TargetWord> ParseTarget(std::string_view text) {
    TargetWord word;
    if (text == "flat") return word;
    if (text.starts_with("tilt:")) {
        const std::optional<double> tilt = Number(text.substr(5));
        if (!tilt || std::fabs(*tilt) > kMaxTilt) return std::nullopt;
        word.target.kind = Target::Kind::kTilt;
        word.target.tiltDbPerOctave = *tilt;
        return word;
    }
    if (text.empty()) return std::nullopt;
    word.target.kind = Target::Kind::kCurve;
    word.file = std::string(text);
    return word;
}

std::vector<double> LogGrid(double low, double high, int perOctave) {
    const double octaves = std::log2(high / low);
    // Rounded up, so points lie no farther apart than asked: 20 to 20000 Hz is 9.966 octaves,
    // which at 96 per octave makes 957 steps and 958 points. The 1e-9 keeps a rounding error just
    // above a whole number from adding a step.
    const int steps = std::max(1, static_cast<int>(std::ceil(octaves * perOctave - 1e-9)));
    std::vector<double> grid(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) grid[i] = low * std::exp2(octaves * i / steps);
    // Sets the end exactly, since the exponential may miss it by a rounding error.
    grid.back() = high;
    return grid;
}

// Beyond either end of the curve the end level is held, not extrapolated. An empty curve is not
// allowed, as front() and back() would have nothing to return.
std::vector<double> LevelsAt(const Curve& curve, const std::vector<double>& frequencies) {
    std::vector<double> levels;
    levels.reserve(frequencies.size());
    const std::vector<double>& f = curve.frequency;
    for (double at : frequencies) {
        const std::size_t above = FirstNotBelow(f, at);
        if (above == 0) {
            levels.push_back(curve.level.front());
        } else if (above == f.size()) {
            levels.push_back(curve.level.back());
        } else {
            // Linear in dB over log frequency: between 0 dB at 100 Hz and 6 dB at 400 Hz, 200 Hz
            // lies halfway and gets 3 dB.
            const double t = std::log(at / f[above - 1]) / std::log(f[above] / f[above - 1]);
            levels.push_back(curve.level[above - 1] +
                             t * (curve.level[above] - curve.level[above - 1]));
        }
    }
    return levels;
}

std::vector<double> SmoothedAt(const Curve& curve, int fraction,
                               const std::vector<double>& frequencies) {
    if (fraction <= 0) return LevelsAt(curve, frequencies);
    // The raw points gathered on a fine log grid over the curve's span: a cell's mean when it
    // holds points (a dense measurement is averaged, not picked from), the interpolation else.
    const int perOctave = std::max(kFinePerOctave, 4 * fraction);
    // The factor 1.0001 matters for a curve of one point: it gives the grid a width, so
    // neighbouring grid points differ.
    const std::vector<double> fine =
        LogGrid(curve.frequency.front(),
                std::max(curve.frequency.back(), curve.frequency.front() * 1.0001), perOctave);
    std::vector<double> cells = LevelsAt(curve, fine);
    // Half a grid step as a ratio, about 1.0036 at 96 per octave. A cell reaches that far to each
    // side of its centre.
    const double halfCell = std::exp2(0.5 / perOctave);
    std::size_t point = 0;
    for (std::size_t j = 0; j < fine.size(); ++j) {
        const double top = fine[j] * halfCell;
        double sum = 0;
        int count = 0;
        // Both lists ascend, so the point index only moves forward and the gathering is a single
        // pass. A point exactly on the top edge is left for the next cell.
        while (point < curve.frequency.size() && curve.frequency[point] < top) {
            if (curve.frequency[point] >= fine[j] / halfCell) {
                sum += curve.level[point];
                ++count;
            }
            ++point;
        }
        // A cell without points keeps its interpolated level, which fills the gaps of a sparse
        // measurement.
        if (count > 0) cells[j] = sum / count;
    }
    // A moving average over the window, from prefix sums; the window is cut at the curve's ends.
    std::vector<double> prefix(cells.size() + 1, 0.0);
    // prefix[k] is the sum of the first k cells, so prefix[to] - prefix[from] covers the cells
    // from 'from' up to but not including 'to'.
    std::partial_sum(cells.begin(), cells.end(), prefix.begin() + 1);
    // Cells to each side of the centre: 1/6 octave at 96 per octave gives 8, a window of 17 cells.
    // For fractions above 24 the finer grid keeps this at 2.
    const auto half = static_cast<std::ptrdiff_t>(std::lround(perOctave / (2.0 * fraction)));
    const auto size = static_cast<std::ptrdiff_t>(cells.size());
    Curve smoothed{fine, std::vector<double>(cells.size())};
    for (std::ptrdiff_t j = 0; j < size; ++j) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, j - half);
        const std::ptrdiff_t to = std::min(size, j + half + 1);
        // Divides by the cells actually inside the window, so the shorter windows at the ends are
        // still true means.
        smoothed.level[j] = (prefix[to] - prefix[from]) / static_cast<double>(to - from);
    }
    return LevelsAt(smoothed, frequencies);
}

std::vector<double> TargetAt(const Target& target, const std::vector<double>& frequencies) {
    switch (target.kind) {
        case Target::Kind::kFlat:
            return std::vector<double>(frequencies.size(), 0.0);
        case Target::Kind::kTilt: {
            std::vector<double> levels;
            for (double f : frequencies) {
                // A tilt of -1 gives -1 dB at 2000 Hz and +1 dB at 500 Hz.
                levels.push_back(target.tiltDbPerOctave * std::log2(f / kTiltPivot));
            }
            return levels;
        }
        case Target::Kind::kCurve:
            return LevelsAt(target.curve, frequencies);
    }
    return {};
}

FitInput PrepareInput(const Curve& measurement, const Target& target, FitRange range, int smoothing,
                      int perOctave) {
    FitInput input;
    const std::vector<double>& f = measurement.frequency;
    // FirstNotBelow stops in front of an equal value. Moving the upper limit to the next double
    // makes a point exactly at range.high count.
    const auto inRange = static_cast<double>(FirstNotBelow(f, std::nextafter(range.high, 1e300)) -
                                             FirstNotBelow(f, range.low));
    if (inRange < kMinPointsInRange) {
        input.error = {0,
                       FitCode::kTooFewPoints,
                       {inRange, double(kMinPointsInRange), range.low, range.high},
                       {}};
        return input;
    }
    // The part of the range that was measured: 20 to 20000 Hz with points from 30 to 18000 Hz
    // becomes 30 to 18000. The note below reports both ranges.
    input.range = {std::max(range.low, f.front()), std::min(range.high, f.back())};
    if (input.range.low != range.low || input.range.high != range.high) {
        input.notes.push_back({0,
                               FitCode::kRangeNarrowed,
                               {input.range.low, input.range.high, range.low, range.high},
                               {}});
    }
    input.frequency = LogGrid(input.range.low, input.range.high, perOctave);
    // Smooths the whole measurement, not just the range, so windows at the range's ends still take
    // in points measured beyond them.
    input.measurement = SmoothedAt(measurement, smoothing, input.frequency);
    input.target = TargetAt(target, input.frequency);
    // The median difference: a roll-off in the target or a deep dip in the measurement, over
    // less than half the range, does not pull the level away from the rest.
    std::vector<double> differences(input.frequency.size());
    for (std::size_t i = 0; i < differences.size(); ++i) {
        differences[i] = input.target[i] - input.measurement[i];
    }
    const auto middle = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() / 2);
    // Only the middle element is put in its sorted place and the rest are reordered, so
    // differences no longer match the grid afterwards. For an even count this takes the upper of
    // the two middle values: 1, 2, 3, 20 gives 3.
    std::nth_element(differences.begin(), middle, differences.end());
    input.alignDb = *middle;
    // The measurement moves and the target stays, so levels in the result are on the target's
    // scale.
    for (double& level : input.measurement) level += input.alignDb;
    input.ok = true;
    return input;
}

}  // namespace qv::eq_fit
