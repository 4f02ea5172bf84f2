// The tuning commands on preset files, in-process as the client runs them (no link): export of a
// full tuning, apply of a full tuning text (each run changes and rewrites the preset), and diff
// of a preset against a full tuning text and against another preset. Each includes reading and
// writing its files on tmpfs, as a run of the program does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "params/slot_map.h"
#include "presets/preset_file.h"
#include "sim/processor_defaults.h"

namespace {

using namespace qv::slot_map;

class Scratch {
  public:
    Scratch() {
        std::string pattern =
            std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
            "/qv-tuning-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string operator()(const std::string& name) const { return path_ + name; }

  private:
    std::string path_;
};

// A site's tuning: the factory's, with every band, crossover and limiter moved.
std::vector<std::int32_t> SiteValues(int shift) {
    const qv::SlotValues defaults = qv::DefaultSlotValues();
    std::vector<std::int32_t> values(defaults.begin(), defaults.end());
    for (int group = 0; group < kOutputGroupCount; ++group) {
        for (int band = 0; band < kBandCount; ++band) {
            values[BandGainSlot(group, band)] = 450 + 5 * band + shift;
            values[BandQSlot(group, band)] = 200;
        }
        values[HighPassKindSlot(group)] = 24;
        values[LowPassKindSlot(group)] = 25;
        values[LimiterThresholdSlot(group)] = 400 + shift;
    }
    return values;
}

int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "qv418n-cli");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    return qv::RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
}

void WritePreset(const std::string& path, const std::vector<std::int32_t>& values) {
    qv::PresetFile data;
    data.SetModel(5000);
    data.WritePresetFile(path, qv::PresetFile::ValueSpan(values.data(), qv::kPresetValueCount));
}

struct Files {
    Scratch scratch;
    std::string site = scratch("site.keb");
    std::string other = scratch("other.keb");
    std::string textA = scratch("a.txt");
    std::string textB = scratch("b.txt");

    Files() {
        WritePreset(site, SiteValues(0));
        WritePreset(other, SiteValues(1));
        Run({"export", "--preset", site, "-o", textA});
        Run({"export", "--preset", other, "-o", textB});
    }
};

void BM_ExportFullTuning(benchmark::State& state) {
    Files files;
    for (auto _ : state) {
        if (Run({"export", "--preset", files.site, "-o", files.scratch("out.txt")}) != 0) {
            state.SkipWithError("export failed");
            break;
        }
    }
}
BENCHMARK(BM_ExportFullTuning)->Unit(benchmark::kMillisecond);

void BM_ApplyFullTuning(benchmark::State& state) {
    Files files;
    bool b = false;
    for (auto _ : state) {
        // Alternating texts, so every run changes the preset and rewrites it.
        if (Run({"-q", "apply", b ? files.textB : files.textA, "--preset", files.site}) != 0) {
            state.SkipWithError("apply failed");
            break;
        }
        b = !b;
    }
}
BENCHMARK(BM_ApplyFullTuning)->Unit(benchmark::kMillisecond);

void BM_DiffPresetAndFullText(benchmark::State& state) {
    Files files;
    for (auto _ : state) {
        if (Run({"diff", files.site, files.textB}) != 1) {
            state.SkipWithError("diff failed");
            break;
        }
    }
}
BENCHMARK(BM_DiffPresetAndFullText)->Unit(benchmark::kMillisecond);

void BM_DiffTwoPresets(benchmark::State& state) {
    Files files;
    for (auto _ : state) {
        if (Run({"diff", files.site, files.other}) != 1) {
            state.SkipWithError("diff failed");
            break;
        }
    }
}
BENCHMARK(BM_DiffTwoPresets)->Unit(benchmark::kMillisecond);

}  // namespace
