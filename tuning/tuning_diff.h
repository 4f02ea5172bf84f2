#pragma once

// What differs between two tunings, setting by setting, in engineering units.

#include <optional>
#include <string>
#include <vector>

#include "tuning/setting_values.h"

namespace qv::tuning {

// One side of a comparison: all slot values, and which settings it states. A processor or a
// preset states every setting; a tuning text only those it names.
struct TuningSide {
    TuningValues values{};
    std::optional<std::vector<bool>> stated;  // by setting index; nothing: every setting
};

struct Difference {
    std::string name;
    std::string a;  // the value on each side, "(not set)" where a text does not name it
    std::string b;
    // Whether it counts as a difference of the tuning. The processor's own state (identity,
    // notch points in use, clear command, keep-alive) and its modes are listed, not counted.
    bool counted = true;
};

// Every setting whose value differs, in table order. A setting neither side states is skipped.
std::vector<Difference> DiffTunings(const TuningSide& a, const TuningSide& b);

// The text both sides use for a setting one of them does not state.
inline constexpr const char* kNotSet = "(not set)";

}  // namespace qv::tuning
