// Timings and errors of the fit on the processor's ladders (15 bands, 20 Hz - 20 kHz, 48 points
// per octave) against a reference fit run in the same benchmark: scipy's continuous least squares
// of 15 peaking bands from the reset layout (the bands at their default frequencies, Q 1.4,
// 0 dB), rounded to the ladders afterwards (bench/fit_scipy.py, through the system's python3).
// Both results are measured by the same C++ formulas on the same grid. Also times the refit of
// EQ files against their filter-by-filter snapping. A timing harness that prints its figures.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/python_json.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/output_eq.h"
#include "eq_fit/fit.h"
#include "eq_fit/refit.h"
#include "params/value_tables.h"
#include "tests/eq_fit/synthetic.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
namespace fit = eq_fit;
namespace eqx = eq_exchange;

// One measured curve with the options for fitting it. The C++ fit gets the options whole, while
// the scipy run sees only maxBoostDb, as a cap on the wanted levels and as max_boost.
struct Case {
    const char* name;
    fit::Curve measurement;
    fit::FitOptions options;
};

// The first two cases are built from known ladder bands plus a little noise, so a good fit can
// come close to them; they switch smoothing off and allow 12 dB of boost. The loudspeaker and room
// curves keep the default options.
std::vector<Case> Cases() {
    fit::FitOptions exact;
    exact.maxBoostDb = 12;
    exact.smoothing = 0;
    const fit::FitOptions usual;
    return {
        {"8 ladder bands + 0.05 dB noise",
         fit::test::CorrectedBy(fit::test::OutputWith(fit::test::KnownBandSets()[0]), 0.05, 1),
         exact},
        {"6 ladder bands + 0.05 dB noise",
         fit::test::CorrectedBy(fit::test::OutputWith(fit::test::KnownBandSets()[2]), 0.05, 2),
         exact},
        {"loudspeaker (hump, dip)", fit::test::CurveOf(fit::test::Loudspeaker, 0.3, 5), usual},
        {"room (modes below 200 Hz)", fit::test::CurveOf(fit::test::Room, 0.2, 9), usual},
    };
}

// What the bands should add: as the fit works it out.
std::vector<double> Desired(const fit::FitInput& input, double maxBoost) {
    std::vector<double> desired(input.frequency.size());
    for (std::size_t i = 0; i < desired.size(); ++i) {
        // Only boost is capped; cuts pass at full depth. With a target of 0 dB and a cap of 12 dB,
        // a level of -20 dB asks for 12 dB, while a level of +20 dB still asks for -20 dB.
        desired[i] = std::min(input.target[i] - input.measurement[i], maxBoost);
    }
    return desired;
}

// Error in dB of the bands' summed response against the wanted levels. The two vectors must belong
// to the same grid, point by point.
double RmsAgainst(const eqx::OutputEq& eq, const std::vector<double>& desired,
                  const std::vector<double>& grid) {
    return fit::test::Rms(fit::test::LevelsOf(eq, grid), desired);
}

// Both values are in seconds; the callers multiply by 1e3 to print milliseconds.
struct Timing {
    double median;
    double min;
};

// Runs f one after another and sorts the durations. The number of runs must be at least 1, as the
// result reads the sorted list without a check for an empty one. Index size / 2 is the true middle
// for odd counts: 3 of 0 to 6 for seven runs.
Timing TimeRuns(int runs, const std::function<void()>& f) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point start = Clock::now();
        f();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// Hands the problem to the script as a JSON file and returns the JSON it answers with. Each case
// overwrites the same fit.json, so the calls must run one after another. The caller has to check
// that the answer is an object before reading it.
nlohmann::json RunScipy(const std::filesystem::path& folder, const fit::FitInput& input,
                        const std::vector<double>& desired, double maxBoost) {
    nlohmann::json document;
    document["freqs"] = input.frequency;
    document["desired"] = desired;
    for (int b = 0; b < fit::kMaxBands; ++b) {
        // Each start row is frequency, Q, gain. The frequency is snapped to the ladder first, so
        // the search starts from a setting the processor can hold.
        document["start"].push_back({SnapBandFrequency(kBandDefaultFrequencies[b]), 1.4, 0.0});
    }
    document["max_boost"] = maxBoost;
    document["fs"] = curves::kSampleRate;
    document["two_pi"] = curves::kTwoPi;
    // Only the first 236 frequencies and the first 101 Q values are offered for rounding, so the
    // tables must be at least that long.
    document["freq_ladder"] = std::vector<double>(FreqTable.begin(), FreqTable.begin() + 236);
    document["q_ladder"] = std::vector<double>(QTable.begin(), QTable.begin() + 101);
    const std::string path = (folder / "fit.json").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the script starts to read it.
    std::ofstream(path) << document.dump();
    return bench::RunForJson(std::string(QV_BENCH_PYTHON) + " " + QV_FIT_SCIPY_SCRIPT + " " + path +
                             " 3");
}

// Starts from an output built with no bands and replaces one band per row, so a short list leaves
// the remaining bands as they were and rows past the fifteenth are ignored.
eqx::OutputEq ScipyBands(const nlohmann::json& bands) {
    eqx::OutputEq eq = fit::test::OutputWith({});
    for (std::size_t b = 0; b < bands.size() && b < 15; ++b) {
        // Entry 2 of the row is taken before entry 1, because the band's fields stand in a
        // different order from the row's.
        eq.bands[b] = {7, bands[b][0].get<double>(), bands[b][2].get<double>(),
                       bands[b][1].get<double>()};
    }
    return eq;
}

void BenchFits(const std::filesystem::path& folder) {
    const eqx::OutputEq flat = fit::test::OutputWith({});
    std::printf("fit: 15 bands, 20 Hz - 20 kHz, 48 points per octave\n");
    std::printf("  %-32s %10s %10s %9s | %10s %9s %9s | %7s\n", "case", "C++ med", "C++ min",
                "C++ RMS", "scipy med", "cont RMS", "rnd RMS", "ratio");
    for (const Case& c : Cases()) {
        // Declared outside the timed lambda so that the last run's result is still there for the
        // error figures.
        fit::FitResult result;
        const Timing cpp =
            TimeRuns(7, [&] { result = fit::FitMeasurement(c.measurement, {}, flat, c.options); });
        // Worked out from the input the fit itself used, so both contenders aim at the same levels
        // on the same frequencies.
        const std::vector<double> desired = Desired(result.input, c.options.maxBoostDb);
        const double ours = RmsAgainst(result.eq, desired, result.input.frequency);
        const nlohmann::json scipy = RunScipy(folder, result.input, desired, c.options.maxBoostDb);
        // Without a usable answer from the script the row still shows the C++ figures, and the
        // loop goes on to the next case.
        if (!scipy.is_object()) {
            std::printf("  %-32s %8.1f ms %8.1f ms %6.3f dB | scipy: could not run %s\n", c.name,
                        cpp.median * 1e3, cpp.min * 1e3, ours, QV_FIT_SCIPY_SCRIPT);
            continue;
        }
        // The rounded bands go through the same error measure as the C++ result. The continuous
        // error printed beside it is the figure the script reports.
        const double rounded =
            RmsAgainst(ScipyBands(scipy["bands"]), desired, result.input.frequency);
        const double scipyMedian = scipy["median_s"].get<double>();
        // The ratio divides two medians in seconds, so above 1 the C++ fit is the faster: 2 s
        // against 0.01 s prints as 200 x.
        std::printf("  %-32s %8.1f ms %8.1f ms %6.3f dB | %8.0f ms %6.3f dB %6.3f dB | %6.0f x\n",
                    c.name, cpp.median * 1e3, cpp.min * 1e3, ours, scipyMedian * 1e3,
                    scipy["continuous_rms_db"].get<double>(), rounded, scipyMedian / cpp.median);
    }
}

void BenchRefits() {
    std::printf("eq import --refit (2048 points + centres)\n");
    for (const fit::test::AutoEqFile& file : fit::test::AutoEqFiles()) {
        const eqx::ReadResult read = eqx::ReadEqText(file.text);
        const eqx::ImportPlan snapped = eqx::PlanImport(read.eq);
        eqx::ImportPlan refit;
        // Every run begins with a fresh copy, since RefitPlan changes the plan in place and a
        // second run would otherwise start from an already refitted one. The copy is part of the
        // measured time.
        const Timing t = TimeRuns(3, [&] {
            refit = snapped;
            fit::RefitPlan(refit);
        });
        std::printf("  %zu filters: snapped %.3f dB, refit %.3f dB, %.0f ms\n",
                    read.eq.filters.size(), snapped.fidelity.db, refit.fidelity.db, t.median * 1e3);
    }
}

int Main() {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qv-fit-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path folder = pattern;
    BenchFits(folder);
    BenchRefits();
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace qv

int main() {
    return qv::Main();
}
