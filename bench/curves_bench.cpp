// Timings of the filter curves:
//   - a full recompute of the response graph (2 crossovers + 15 bands, W = 805 columns, and the
//     sum over the 17 rows) in C++, against scipy's sosfreqz evaluating the same sections at the
//     same angles in the same run (bench/curves_scipy.py, run through the system's python3);
//   - the same recompute evaluating every column with its own sine, cosine and complex quotient,
//     to show what the column table saves;
//   - `qv418n-cli response --points 805`, in-process and as a process of its own.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/python_json.h"
#include "cli/cli_app.h"
#include "dsp/filter_curves.h"
#include "params/encodings.h"
#include "params/slot_map.h"
#include "presets/preset_file.h"

// POSIX leaves this declaration to the program; SpawnTiming passes it on so that the child gets
// the same environment.
extern char** environ;

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
using namespace curves;

constexpr int kWidth = 805;
constexpr double kHeight = 360;
// Row 0 is the high-pass, row 1 the low-pass and row b + 2 band b; Recompute, SceneSections and
// WriteScipyInput all rely on this order.
constexpr int kCurveCount = 17;

// In `shape`, 7 is a peaking band, 5 a high shelf and 6 a low shelf, as in the letter columns of
// the band sheet.
struct Band {
    int shape;
    double frequency;
    double gainDb;
    double q;
};

// The fixed settings to be drawn: one low shelf, 13 peaking bands and one high shelf in rising
// frequency, with Q from 0.4 to 128 and gains from -24 to +12 dB.
struct Scene {
    int highPassCode = 26;  // Butterworth 48 dB/Oct
    double highPassFreq = 80;
    int lowPassCode = 31;  // Linkwitz-Riley 48 dB/Oct
    double lowPassFreq = 12000;
    std::array<Band, 15> bands{{{6, 20, 4.5, 0.7},
                                {7, 31.2, -3.0, 1.4},
                                {7, 48, 6.0, 2.0},
                                {7, 75, -12.0, 4.0},
                                {7, 117, 3.5, 1.0},
                                {7, 184, -6.5, 8.0},
                                {7, 295, 12.0, 0.4},
                                {7, 448, -24.0, 16.0},
                                {7, 715, 2.0, 1.4},
                                {7, 1095, -1.5, 3.0},
                                {7, 1736, 8.0, 0.8},
                                {7, 2673, -9.0, 5.0},
                                {7, 4176, 1.0, 1.2},
                                {7, 6526, -4.0, 128.0},
                                {5, 10225, -10.0, 2.5}}};
};

// Marker position of a band, as the graph places it.
struct Marker {
    double x;
    double y;
    double gainDb;  // the gain the marker stands for
};

// Places the band on a whole pixel row and then reads the gain back from that row. Both steps cut
// off a fraction, so gainDb can differ a little from band.gainDb; the comparisons use the marker's
// value to match the curves.
Marker MarkerOf(const Band& band) {
    const double x = PlotColumn(band.frequency, kWidth);
    const double tenths = band.gainDb * 10;
    // y grows downwards from the 0 dB line, so a boost gives a negative y and a cut a positive
    // one.
    const double y = -std::trunc(tenths * kHeight / (kGmax - kGmin));
    // The range kGmax - kGmin counts tenths of a dB, so the inner quotient is the number of pixels
    // per tenth.
    const double tenthsBelow = std::trunc(y / ((kHeight - 1) / (kGmax - kGmin)));
    return {x, y, -tenthsBelow / 10};
}

// The graph's full recompute: every row, then the sum.
void Recompute(const ColumnTable& table, const Scene& scene, std::vector<std::vector<double>>& rows,
               std::vector<double>& sum) {
    CrossoverCurve(table, kHeight, scene.highPassCode, scene.highPassFreq, rows[0]);
    CrossoverCurve(table, kHeight, scene.lowPassCode, scene.lowPassFreq, rows[1]);
    for (std::size_t b = 0; b < scene.bands.size(); ++b) {
        const Marker m = MarkerOf(scene.bands[b]);
        BandCurve(table, kHeight, scene.bands[b].shape, m.x, m.y, scene.bands[b].q, rows[b + 2]);
    }
    // The same vector serves each timed call, so without clearing it the sums would pile up.
    std::fill(sum.begin(), sum.end(), 0.0);
    for (const std::vector<double>& row : rows) {
        for (int i = 0; i < kWidth; ++i) sum[i] += row[i];
    }
}

// The sections behind each of the 17 curves.
std::vector<std::vector<Section>> SceneSections(const ColumnTable& table, const Scene& scene) {
    std::vector<std::vector<Section>> sections;
    sections.push_back(CrossoverSections(scene.highPassCode, scene.highPassFreq));
    sections.push_back(CrossoverSections(scene.lowPassCode, scene.lowPassFreq));
    for (const Band& band : scene.bands) {
        const Marker m = MarkerOf(band);
        // The frequency is that of the column the marker stands on, with the fraction of x cut
        // off, not the band's exact one. A band adds one section, while a crossover adds a list.
        sections.push_back(
            {BandSection(band.shape, table.Frequency(static_cast<int>(m.x)), m.gainDb, band.q)});
    }
    return sections;
}

// The same recompute the straightforward way: sine, cosine and a complex quotient per column.
void RecomputeNaive(const ColumnTable& table, const std::vector<std::vector<Section>>& sections,
                    std::vector<std::vector<double>>& rows, std::vector<double>& sum) {
    // The sections come in ready made, so this timing leaves out the work of deriving
    // coefficients.
    for (std::size_t k = 0; k < sections.size(); ++k) {
        for (int i = 0; i < kWidth; ++i) {
            const double omega = table.Omega(i);
            const std::complex<double> z1 = std::polar(1.0, omega);
            const std::complex<double> z2 = std::polar(1.0, 2 * omega);
            double db = 0;
            for (const Section& s : sections[k]) {
                // This is H(z) with numerator and denominator multiplied by z squared, which
                // leaves positive powers only; the leading denominator coefficient is 1.
                const std::complex<double> h =
                    (s.b0 * z2 + s.b1 * z1 + s.b2) / (z2 + s.a1 * z1 + s.a2);
                // norm is the squared magnitude, hence the root first: a norm of 4 gives magnitude
                // 2 and about 6.02 dB. Adding decibels over the sections equals multiplying their
                // magnitudes.
                db += 20.0 * std::log10(std::sqrt(static_cast<float>(std::norm(h))));
            }
            rows[k][i] = DbToPixels(db, kHeight);
        }
    }
    std::fill(sum.begin(), sum.end(), 0.0);
    for (const std::vector<double>& row : rows) {
        for (int i = 0; i < kWidth; ++i) sum[i] += row[i];
    }
}

struct Timing {
    double median;  // seconds per call
    double min;
};

// Seconds per call of f over `batches` batches of `perBatch` calls. The minimum is the figure
// least disturbed by other work on the machine; the median shows the spread.
Timing TimePerCall(int batches, int perBatch, const std::function<void()>& f) {
    // This call is not timed, so one-off costs such as cold caches stay out of the figures.
    f();  // warm up
    std::vector<double> times;
    for (int b = 0; b < batches; ++b) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < perBatch; ++i) f();
        // Timing a whole batch and dividing keeps the clock's own cost small beside very short
        // calls.
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count() / perBatch);
    }
    std::sort(times.begin(), times.end());
    // After the sort the middle element is the median, index 25 of 51, and the first the minimum.
    // At least one batch is needed, as an empty list has neither.
    return {times[times.size() / 2], times.front()};
}

void PrintTiming(const char* what, Timing t) {
    std::printf("  %-36s %9.1f us median, %9.1f us min\n", what, t.median * 1e6, t.min * 1e6);
}

// Writes the angles and, for each curve, its sections and the levels computed in C++, so that the
// script can do the same work and compare results.
std::string WriteScipyInput(const std::filesystem::path& folder, const ColumnTable& table,
                            const Scene& scene) {
    nlohmann::json document;
    std::vector<double> omega;
    for (int i = 0; i < kWidth; ++i) omega.push_back(table.Omega(i));
    document["omega"] = omega;
    const std::vector<std::vector<Section>> sections = SceneSections(table, scene);
    std::vector<double> db(kWidth);
    for (std::size_t k = 0; k < sections.size(); ++k) {
        nlohmann::json sos = nlohmann::json::array();
        // scipy expects each row as b0, b1, b2, a0, a1, a2; a0 is 1 here.
        for (const Section& s : sections[k]) sos.push_back({s.b0, s.b1, s.b2, 1.0, s.a1, s.a2});
        if (k == 0) {
            CrossoverLevels(table, scene.highPassCode, scene.highPassFreq, db);
        } else if (k == 1) {
            CrossoverLevels(table, scene.lowPassCode, scene.lowPassFreq, db);
        } else {
            const Band& band = scene.bands[k - 2];
            const Marker m = MarkerOf(band);
            // Uses the same marker frequency and gain as SceneSections, so that the level
            // difference reflects the evaluation and not the input.
            BandLevels(table, band.shape, table.Frequency(static_cast<int>(m.x)), m.gainDb, band.q,
                       db);
        }
        document["curves"].push_back({{"sos", sos}, {"db", db}});
    }
    const std::string path = (folder / "curves.json").string();
    // The temporary stream is closed at the end of this statement, so the file is written before
    // its path is handed on.
    std::ofstream(path) << document.dump();
    return path;
}

nlohmann::json RunScipy(const std::string& input) {
    return bench::RunForJson(std::string(QV_BENCH_PYTHON) + " " + QV_CURVES_SCIPY_SCRIPT + " " +
                             input + " 300");
}

std::string WritePreset(const std::filesystem::path& folder, const Scene& scene) {
    // The braces set every slot to 0; only the slots for index 0 are filled below.
    std::array<std::int32_t, kPresetValueCount> values{};
    const int g = 0;
    values[slot_map::HighPassKindSlot(g)] = scene.highPassCode;
    values[slot_map::HighPassFreqSlot(g)] = EncodeFrequency(scene.highPassFreq);
    values[slot_map::LowPassKindSlot(g)] = scene.lowPassCode;
    values[slot_map::LowPassFreqSlot(g)] = EncodeFrequency(scene.lowPassFreq);
    for (int b = 0; b < slot_map::kBandCount; ++b) {
        values[slot_map::BandShapeSlot(g, b)] = scene.bands[b].shape;
        values[slot_map::BandFreqSlot(g, b)] = EncodeFrequency(scene.bands[b].frequency);
        values[slot_map::BandGainSlot(g, b)] = EncodeOffsetTenths(scene.bands[b].gainDb);
        values[slot_map::BandQSlot(g, b)] = EncodeQ(scene.bands[b].q);
    }
    const std::string path = (folder / "scene.keb").string();
    PresetFile data;
    data.SetModel(5000);
    data.WritePresetFile(path, values);
    return path;
}

// Times whole child processes from start to exit. args[0] must be a path, since posix_spawn does
// not search PATH; a failed start returns zeros.
Timing SpawnTiming(const std::vector<std::string>& args, int runs) {
    std::vector<char*> argv;
    // The pointers refer into args, which has to outlive them, and the list must end in a null
    // pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output is discarded, so that terminal speed does not enter the timing.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return {};
        int status = 0;
        ::waitpid(pid, &status, 0);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    posix_spawn_file_actions_destroy(&actions);
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

int Main() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/qv-curves-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path folder = pattern;
    const Scene scene;

    const ColumnTable table(kWidth);
    // Each row has the full width from the start, since Recompute adds up kWidth values from each.
    std::vector<std::vector<double>> rows(kCurveCount, std::vector<double>(kWidth));
    std::vector<double> sum(kWidth);
    const std::vector<std::vector<Section>> sections = SceneSections(table, scene);
    std::size_t sectionCount = 0;
    for (const auto& s : sections) sectionCount += s.size();

    std::printf("full recompute, W = %d, 17 curves, %zu sections\n", kWidth, sectionCount);
    PrintTiming("column table (once per size)", TimePerCall(51, 20, [] { ColumnTable t(kWidth); }));
    // 101 batches of 20 calls and the warm-up make 2021 recomputes.
    const Timing cpp = TimePerCall(101, 20, [&] { Recompute(table, scene, rows, sum); });
    PrintTiming("C++ curves + sum", cpp);
    PrintTiming("C++ per-column sin/cos + complex",
                TimePerCall(51, 10, [&] { RecomputeNaive(table, sections, rows, sum); }));

    const nlohmann::json scipy = RunScipy(WriteScipyInput(folder, table, scene));
    // Without an object from the script, the comparison is skipped and the remaining timings still
    // run.
    if (scipy.is_object()) {
        const Timing py{scipy["median_s"].get<double>(), scipy["min_s"].get<double>()};
        PrintTiming("scipy sosfreqz + 20 log10 |H| + sum", py);
        std::printf("  ratio scipy / C++: %.1f x (medians), %.1f x (minima)\n",
                    py.median / cpp.median, py.min / cpp.min);
        std::printf("  largest level difference: %.2e dB\n",
                    scipy["max_abs_diff_db"].get<double>());
    } else {
        std::printf("  scipy: could not run %s %s\n", QV_BENCH_PYTHON, QV_CURVES_SCIPY_SCRIPT);
    }

    const std::string preset = WritePreset(folder, scene);
    const std::vector<std::string> args = {"qv418n-cli", "response", "--preset", preset,
                                           "--output",   "1",        "--points", "805"};
    // These pointers stay valid because args is const and lives until Main returns.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const Timing inProcess = TimePerCall(51, 10, [&] {
        // Fresh streams for each call keep the output from growing from one call to the next.
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
    });
    std::vector<std::string> spawnArgs = args;
    // In-process the first argument is just a name; starting a real process needs the program's
    // path.
    spawnArgs[0] = QV_CLI_PATH;
    std::printf("qv418n-cli response --output 1 --points 805\n");
    PrintTiming("in-process (read, compute, print)", inProcess);
    PrintTiming("whole process", SpawnTiming(spawnArgs, 31));

    // Removes the preset and the scipy input too, so it has to come after the last child has
    // ended.
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace qv

int main() {
    return qv::Main();
}
