/*
 * Cuts mode names to the stored length and builds the payload of a name reply.
 */
#include "sim/mode_memory.h"

#include <algorithm>

#include "link/mode_names.h"

namespace qv {

std::string FitModeName(std::string name) {
    if (name.size() > kModeNameLength) name.resize(kModeNameLength);
    return name;
}

std::vector<std::uint8_t> ModeNamePayload(int mode, const std::string& name) {
    std::vector<std::uint8_t> payload;
    // The name is not cut here: "Speech" gives 1 + 16 bytes, a 20-character name 1 + 20.
    payload.reserve(1 + std::max(name.size(), kModeNamePadWidth));
    payload.push_back(static_cast<std::uint8_t>(mode));
    payload.insert(payload.end(), name.begin(), name.end());
    while (payload.size() < 1 + kModeNamePadWidth) payload.push_back(' ');
    return payload;
}

}  // namespace qv
