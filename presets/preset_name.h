#pragma once

#include <string_view>

namespace qv {

// Why a name typed for a new preset cannot be used. A preset name becomes a file name in the
// preset folders, so it may not leave them, hide the file or look like a search pattern.
enum class PresetNameProblem {
    kNone,
    kEmpty,
    kSeparator,   // '/' or '\'
    kParent,      // ".."
    kWildcard,    // '*' or '?'
    kControl,     // a control character
    kLeadingDot,  // would make the file hidden
};

PresetNameProblem CheckPresetName(std::string_view name);

}  // namespace qv
