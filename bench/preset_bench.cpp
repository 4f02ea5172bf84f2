// Preset file costs: building the file bytes, writing and reading a file, and decoding alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

#include "presets/preset_file.h"

namespace {

using Values = std::array<std::int32_t, qv::kPresetValueCount>;

// Fills slot i with i * 97, so the slots hold 0, 97, 194 and so on: the data differs from slot to
// slot yet is the same in every run.
Values SampleValues() {
    Values values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 97);
    return values;
}

// A scratch folder on tmpfs where there is one, so the figures are the program's, not the disk's.
class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a modifiable string
        // that ends in them.
        std::string pattern =
            std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
            "/qv-preset-bench-XXXXXX";
        // The slash lets callers append a bare file name. If no folder could be made, the path
        // stays empty, which tells the destructor there is nothing to remove.
        if (::mkdtemp(pattern.data()) != nullptr) m_strPath = pattern + "/";
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::error_code ec;
        if (!m_strPath.empty()) std::filesystem::remove_all(m_strPath, ec);
    }
    const std::string& Path() const { return m_strPath; }

  private:
    std::string m_strPath;
};

void BM_BuildPresetFileBytes(benchmark::State& state) {
    const Values values = SampleValues();
    qv::PresetFile data;
    for (auto _ : state) benchmark::DoNotOptimize(data.BuildPresetFileBytes(values));
}
BENCHMARK(BM_BuildPresetFileBytes);

void BM_WritePresetFile(benchmark::State& state) {
    ScratchFolder folder;
    const Values values = SampleValues();
    qv::PresetFile data;
    for (auto _ : state) {
        if (data.WritePresetFile(folder.Path() + "bench", values) != qv::PresetResult::kOk) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_WritePresetFile);

void BM_ReadPresetFile(benchmark::State& state) {
    ScratchFolder folder;
    qv::PresetFile writer;
    writer.WritePresetFile(folder.Path() + "bench", SampleValues());
    for (auto _ : state) {
        // A new object for each pass, so nothing decoded earlier carries over; its construction is
        // part of the measured time.
        qv::PresetFile data;
        if (data.ReadPresetFile(folder.Path() + "bench") != qv::PresetResult::kOk) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(data.Values().data());
    }
}
BENCHMARK(BM_ReadPresetFile);

void BM_ReadPresetBytes(benchmark::State& state) {
    // Built once before the timed loop, so the loop decodes from memory without touching a file.
    const std::vector<std::uint8_t> file = qv::PresetFile().BuildPresetFileBytes(SampleValues());
    for (auto _ : state) {
        qv::PresetFile data;
        benchmark::DoNotOptimize(data.ReadPresetBytes(file));
        benchmark::DoNotOptimize(data.Values().data());
    }
}
BENCHMARK(BM_ReadPresetBytes);

}  // namespace
