#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/processor_defaults.h"

namespace qv {

// The processor pads a mode name with blanks to at least this many characters in its name reply.
inline constexpr std::size_t kModeNamePadWidth = 16;

// One of the six stored modes: its name and a copy of all slot values.
struct ModeMemory {
    std::string name;
    SlotValues values{};
};

// A name as the processor keeps it: at most 25 characters, longer names are cut.
std::string FitModeName(std::string name);

// Payload of the name reply for mode n: n, then the name one byte per character, padded with
// blanks to 16 characters.
std::vector<std::uint8_t> ModeNamePayload(int mode, const std::string& name);

}  // namespace qv
