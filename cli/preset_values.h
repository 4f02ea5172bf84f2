#pragma once

// A preset file's 275 values for the commands that read or change them, and the file rewritten
// in one step.

#include <cstdint>
#include <string>
#include <vector>

#include "presets/preset_file.h"

namespace qv {

struct CliContext;

// The preset's 275 values (slots the file does not hold are 0), or an exit status (2, 4, 6) with
// its reason on the error stream. `data` keeps the file's header for a rewrite.
int ReadPresetValues(const std::string& name, PresetFile& data, std::vector<std::int32_t>& values,
                     CliContext& context);

// The 275 values of a preset read (slots the file does not hold are 0).
std::vector<std::int32_t> PresetValuesOf(const PresetFile& data);

// Replaces the preset file in one step, with the header `data` read, so a failed write leaves the
// old file as it was. 0 or 5.
int WritePresetValues(const std::string& name, const PresetFile& data,
                      const std::vector<std::int32_t>& values, CliContext& context);

// The local time now, as files written from presets and the processor state it:
// "2026-01-02 03:04:05".
std::string NowText();

}  // namespace qv
