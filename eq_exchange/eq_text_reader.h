#pragma once

// Reads the two EQ text formats: parametric EQ text ("Preamp: -6.8 dB", "Filter 1: ON PK Fc 105
// Hz Gain -5.2 dB Q 0.70") and a measurement program's "Filter Settings file" export, whose
// header block is read and skipped. Files are UTF-8 with or without a byte-order mark, with LF
// or CRLF line ends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "eq_exchange/eq_filters.h"

namespace qv::eq_exchange {

// An EQ file is a few hundred bytes; anything past these limits is not one.
inline constexpr std::size_t kMaxTextBytes = 1 << 20;
inline constexpr int kMaxTextLines = 10000;

struct ParsedEq {
    TextFormat format = TextFormat::kParametric;
    std::vector<RequestedFilter> filters;  // the filters switched on, in file order
    std::vector<Note> notApplied;  // lines read but not applicable: preamp, delay, other types
    std::vector<Note> skipped;     // filters switched off or marked unused
    std::string equaliser;         // the measurement header's "Equaliser:" text
    int headerLines = 0;           // lines of the measurement header
};

struct ReadResult {
    bool ok = false;
    ParsedEq eq;  // when ok
    Note error;   // when not: the line (0: the whole file) and what is wrong with it
};

// Either every line is understood, or the result names the first line that is not. A comment
// line of the form "# HP1 Fc 80 Hz ..." (or LP1) is read as a first-order section: the export
// writes the crossovers' first-order sections that way, as neither format has a type for them.
ReadResult ReadEqText(std::string_view text);

}  // namespace qv::eq_exchange
