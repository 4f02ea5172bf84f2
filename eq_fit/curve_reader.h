#pragma once

// Reads a frequency response: a measurement program's text export (comment lines starting with
// '*', then frequency, level in dB and optionally phase on each line, separated by spaces, tabs,
// commas or semicolons) or CSV with a header row naming a frequency column and a level column
// ("frequency,raw"; other columns are ignored). The same reader reads target curves.

#include <cstddef>
#include <string_view>
#include <vector>

#include "eq_fit/fit_note.h"

namespace qv::eq_fit {

// A measurement export at one point per hertz and three columns stays well under this.
inline constexpr std::size_t kMaxCurveBytes = std::size_t{16} << 20;

// Levels in dB at ascending, positive frequencies in hertz.
struct Curve {
    std::vector<double> frequency;
    std::vector<double> level;
};

struct CurveRead {
    bool ok = false;
    Curve curve;    // when ok: at least one point
    FitNote error;  // when not: the line (0: the whole file) and what is wrong with it
};

// Either every line is understood, or the result names the first one that is not: a binary
// byte, a number that is NaN or infinite, a line without the numbers it needs, a frequency that
// is not positive or not above the one before.
CurveRead ReadCurve(std::string_view text);

}  // namespace qv::eq_fit
