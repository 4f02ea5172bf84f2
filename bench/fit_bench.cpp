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

struct Case {
    const char* name;
    fit::Curve measurement;
    fit::FitOptions options;
};

std::vector<Case> Cases() {
    fit::FitOptions exact;
    exact.maxBoostDb = 12;
    exact.smoothing = 0;
    const fit::FitOptions usual;
    return {
        {"8 ladder bands + 0.05 dB noise",
         fit::test::CorrectedBy(fit::test::OutputWith({{7, 40, 30, -60},
                                                       {7, 70, 20, 45},
                                                       {6, 25, 10, 35},
                                                       {7, 120, 40, -80},
                                                       {7, 150, 16, 30},
                                                       {5, 190, 10, -40},
                                                       {7, 205, 50, -50},
                                                       {7, 100, 60, 25}}),
                                0.05, 1),
         exact},
        {"6 peaking ladder bands + noise",
         fit::test::CorrectedBy(fit::test::OutputWith({{7, 20, 16, -90},
                                                       {7, 95, 45, -45},
                                                       {7, 160, 22, 20},
                                                       {7, 215, 8, -30},
                                                       {7, 135, 70, -100},
                                                       {7, 55, 55, -70}}),
                                0.05, 2),
         exact},
        {"loudspeaker (hump, dip)", fit::test::CurveOf(fit::test::Loudspeaker, 0.3, 5), usual},
        {"room (modes below 200 Hz)", fit::test::CurveOf(fit::test::Room, 0.2, 9), usual},
    };
}

// What the bands should add: as the fit works it out.
std::vector<double> Desired(const fit::FitInput& input, double maxBoost) {
    std::vector<double> desired(input.frequency.size());
    for (std::size_t i = 0; i < desired.size(); ++i) {
        desired[i] = std::min(input.target[i] - input.measurement[i], maxBoost);
    }
    return desired;
}

double RmsAgainst(const eqx::OutputEq& eq, const std::vector<double>& desired,
                  const std::vector<double>& grid) {
    return fit::test::Rms(fit::test::LevelsOf(eq, grid), desired);
}

struct Timing {
    double median;
    double min;
};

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

nlohmann::json RunScipy(const std::filesystem::path& folder, const fit::FitInput& input,
                        const std::vector<double>& desired, double maxBoost) {
    nlohmann::json document;
    document["freqs"] = input.frequency;
    document["desired"] = desired;
    for (int b = 0; b < fit::kMaxBands; ++b) {
        document["start"].push_back({SnapBandFrequency(kBandDefaultFrequencies[b]), 1.4, 0.0});
    }
    document["max_boost"] = maxBoost;
    document["fs"] = curves::kSampleRate;
    document["two_pi"] = curves::kTwoPi;
    document["freq_ladder"] = std::vector<double>(FreqTable.begin(), FreqTable.begin() + 236);
    document["q_ladder"] = std::vector<double>(QTable.begin(), QTable.begin() + 101);
    const std::string path = (folder / "fit.json").string();
    std::ofstream(path) << document.dump();
    const std::string command =
        std::string(QV_BENCH_PYTHON) + " " + QV_FIT_SCIPY_SCRIPT + " " + path + " 3";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return nullptr;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (::pclose(pipe) != 0 || text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

eqx::OutputEq ScipyBands(const nlohmann::json& bands) {
    eqx::OutputEq eq = fit::test::OutputWith({});
    for (std::size_t b = 0; b < bands.size() && b < 15; ++b) {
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
        fit::FitResult result;
        const Timing cpp =
            TimeRuns(7, [&] { result = fit::FitMeasurement(c.measurement, {}, flat, c.options); });
        const std::vector<double> desired = Desired(result.input, c.options.maxBoostDb);
        const double ours = RmsAgainst(result.eq, desired, result.input.frequency);
        const nlohmann::json scipy = RunScipy(folder, result.input, desired, c.options.maxBoostDb);
        if (!scipy.is_object()) {
            std::printf("  %-32s %8.1f ms %8.1f ms %6.3f dB | scipy: could not run %s\n", c.name,
                        cpp.median * 1e3, cpp.min * 1e3, ours, QV_FIT_SCIPY_SCRIPT);
            continue;
        }
        const double rounded =
            RmsAgainst(ScipyBands(scipy["bands"]), desired, result.input.frequency);
        const double scipyMedian = scipy["median_s"].get<double>();
        std::printf("  %-32s %8.1f ms %8.1f ms %6.3f dB | %8.0f ms %6.3f dB %6.3f dB | %6.0f x\n",
                    c.name, cpp.median * 1e3, cpp.min * 1e3, ours, scipyMedian * 1e3,
                    scipy["continuous_rms_db"].get<double>(), rounded, scipyMedian / cpp.median);
    }
}

void BenchRefits() {
    const char* files[] = {
        "Filter 1: ON LSC Fc 105 Hz Gain 5.8 dB Q 0.70\nFilter 2: ON PK Fc 137 Hz Gain -3.1 dB "
        "Q 0.62\nFilter 3: ON PK Fc 1873 Hz Gain 3.9 dB Q 1.83\nFilter 4: ON PK Fc 3126 Hz Gain "
        "-4.6 dB Q 3.47\nFilter 5: ON PK Fc 5480 Hz Gain 5.7 dB Q 4.12\nFilter 6: ON PK Fc 6229 "
        "Hz Gain -2.3 dB Q 2.71\nFilter 7: ON PK Fc 7911 Hz Gain -5.1 dB Q 5.26\nFilter 8: ON PK "
        "Fc 19.7 Hz Gain 1.2 dB Q 0.93\nFilter 9: ON PK Fc 231 Hz Gain -0.9 dB Q 1.37\nFilter "
        "10: ON HSC Fc 10000 Hz Gain -3.4 dB Q 0.70\n",
        "Filter 1: ON PK Fc 24.3 Hz Gain 6.1 dB Q 0.53\nFilter 2: ON PK Fc 203 Hz Gain -2.7 dB "
        "Q 0.77\nFilter 3: ON PK Fc 1132 Hz Gain 1.4 dB Q 1.27\nFilter 4: ON PK Fc 2541 Hz Gain "
        "-3.9 dB Q 2.09\nFilter 5: ON PK Fc 3619 Hz Gain 6.3 dB Q 3.91\nFilter 6: ON PK Fc 4712 "
        "Hz Gain -2.2 dB Q 5.13\nFilter 7: ON PK Fc 6180 Hz Gain 3.2 dB Q 4.45\nFilter 8: ON PK "
        "Fc 8633 Hz Gain -7.8 dB Q 3.38\nFilter 9: ON PK Fc 11213 Hz Gain 2.5 dB Q 1.62\n"
        "Filter 10: ON PK Fc 15784 Hz Gain -4.4 dB Q 0.91\n",
        "Filter 1: ON PK Fc 57 Hz Gain -9.0 dB Q 12.0\nFilter 2: ON PK Fc 33 Hz Gain 4.5 dB "
        "Q 1.1\n",
    };
    std::printf("eq import --refit (2048 points + centres)\n");
    for (const char* file : files) {
        const eqx::ReadResult read = eqx::ReadEqText(file);
        const eqx::ImportPlan snapped = eqx::PlanImport(read.eq);
        eqx::ImportPlan refit;
        const Timing t = TimeRuns(3, [&] {
            refit = snapped;
            fit::RefitPlan(refit);
        });
        std::printf("  %zu filters: snapped %.3f dB, refit %.3f dB, %.0f ms\n",
                    read.eq.filters.size(), snapped.fidelity.db, refit.fidelity.db, t.median * 1e3);
    }
}

int Main() {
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
