/*
 * Runs a typed preset name through a chain of tests in which the first match decides, so "../x"
 * reports the separator, not the parent.
 */
#include "presets/preset_name.h"

namespace qv {

PresetNameProblem CheckPresetName(std::string_view name) {
    if (name.empty()) return PresetNameProblem::kEmpty;
    if (name.find_first_of("/\\") != std::string_view::npos) return PresetNameProblem::kSeparator;
    if (name.find("..") != std::string_view::npos) return PresetNameProblem::kParent;
    if (name.find_first_of("*?") != std::string_view::npos) return PresetNameProblem::kWildcard;
    for (const char c : name) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative where char is signed and
        // count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return PresetNameProblem::kControl;
    }
    if (name.front() == '.') return PresetNameProblem::kLeadingDot;
    return PresetNameProblem::kNone;
}

}  // namespace qv
