#pragma once

// A whole tuning as readable text: `export` writes every named setting of the processor or a
// preset, `apply` writes the settings a tuning text names, `diff` compares two tunings (presets,
// tuning texts or the processor) setting by setting.

#include <string>

namespace CLI {
class App;
}

namespace qv {

struct CliContext;
struct DeviceOptions;

struct ExportOptions {
    std::string preset;   // empty: the processor
    std::string outFile;  // empty: standard output
};

struct ApplyOptions {
    std::string file;    // "-" reads standard input
    std::string preset;  // empty: the processor
    bool dryRun = false;
    bool snap = false;
};

struct DiffOptions {
    std::string a;  // a preset file, a tuning text, "device", or "-" for standard input
    std::string b;
    bool json = false;
};

// Exit statuses of export and apply: 0; 2 for a tuning text that cannot be taken (nothing is
// then written); the preset codes 4, 5, 6; the device commands' 1 and 3.
int RunExport(const ExportOptions& options, const DeviceOptions& device, CliContext& context);
int RunApply(const ApplyOptions& options, const DeviceOptions& device, CliContext& context);

// 0 when the tunings are equal, 1 when they differ; otherwise 2 for input that cannot be read
// (and for a processor that failed, which is 1 elsewhere), the preset codes 4 and 6, 3 when the
// processor was not reached.
int RunDiff(const DiffOptions& options, const DeviceOptions& device, CliContext& context);

void AddTuningCommands(CLI::App& app, const DeviceOptions& device, CliContext& context);

}  // namespace qv
