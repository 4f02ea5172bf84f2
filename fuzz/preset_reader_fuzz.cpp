// Arbitrary bytes as a preset file: the reader must never crash or read outside them, and what it
// accepts must be consistent.
#include <cstddef>
#include <cstdint>

#include "presets/preset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::PresetFile file;
    if (file.ReadPresetBytes({data, size}) == qv::PresetResult::kOk) {
        const auto count = static_cast<std::uint32_t>(file.Header().valueCount);
        if (file.Values().size() != std::size_t{count} + 20) __builtin_trap();
        for (std::size_t i = 0; i < file.Values().size(); ++i) {
            if (file.Values()[i] < 0 || file.Values()[i] > 0xFFFF) __builtin_trap();
            if (i >= count && file.Values()[i] != 0) __builtin_trap();
        }
    }
    return 0;
}
