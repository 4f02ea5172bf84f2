#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "presets/preset_types.h"

namespace qv {

using PresetValues = std::array<std::int32_t, kPresetValueCount>;

// A JSON array of up to 275 integers, the rest taken as 0. Each number keeps its low 16 bits
// (-1 becomes 65535), which is all a preset file stores. On failure `error` says why, in one line.
std::optional<PresetValues> ParsePresetValuesJson(std::string_view text, std::string& error);

}  // namespace qv
