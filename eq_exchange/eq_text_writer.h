#pragma once

// Writes one output group's equaliser and crossovers as EQ text in either format: each band with
// a gain (0 dB bands as OFF lines or left out), then the crossovers as the second-order sections
// they are made of. A first-order section has no type in either format: it becomes a comment
// line "# HP1 Fc 80.1 Hz: ..." (which this program's reader takes back) and a note.

#include <string>
#include <vector>

#include "eq_exchange/eq_filters.h"

namespace qv::eq_exchange {

struct WriteOptions {
    TextFormat format = TextFormat::kParametric;
    bool zeroBandsAsOff = false;      // otherwise left out ("None" in the measurement format)
    std::string title;                // what the equaliser is, e.g. "output 1 of Hall.keb"
    std::string date;                 // the measurement header's date; no date line when empty
    std::string tool = "qv418n-cli";  // what wrote the text, as its header names it
};

struct WrittenEq {
    std::string text;
    std::vector<Note> notes;  // what the text cannot say
};

WrittenEq WriteEqText(const OutputEq& eq, const WriteOptions& options);

}  // namespace qv::eq_exchange
