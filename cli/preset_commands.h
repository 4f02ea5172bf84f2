#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "presets/preset_types.h"

namespace CLI {
class App;
}

namespace qv {

struct CliContext;

struct PresetShowOptions {
    std::string file;
    bool json = false;
};

struct PresetWriteOptions {
    std::string file;
    std::int32_t model = 0;
    std::string valuesJson;  // a file path, "-" for standard input, empty for all zeros
};

// Turns a preset result into the exit status (0, 2, 4, 5, 6), explaining a failure in one line on
// err.
int ReportPresetResult(PresetResult result, const std::string& path, std::ostream& err);

// `preset show FILE [--json]`: prints the file's header and values. Returns 0 or the preset
// result code (2, 4, 6), with a one-line message on err.
int RunPresetShow(const PresetShowOptions& options, CliContext& context);

// `preset write FILE --model N [--values-json PATH|-]`: writes a preset file of 275 values.
// Returns 0, the preset result code (2, 5), or 2 for unusable values.
int RunPresetWrite(const PresetWriteOptions& options, CliContext& context);

// Adds the `preset` command group; the chosen command leaves its exit status in context.status.
void AddPresetCommands(CLI::App& app, CliContext& context);

}  // namespace qv
