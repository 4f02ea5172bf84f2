#pragma once

// A tuning as readable text: one "NAME = VALUE" per line, '#' starting a comment, blank lines
// allowed. The writer puts every setting of the processor in a stable order, grouped and
// commented by section, so two tunings compare line by line; the reader takes any subset of
// such lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tuning/setting_values.h"
#include "tuning/tuning_edit.h"

namespace qv::tuning {

// A tuning text is a few kilobytes; anything larger is not one.
inline constexpr std::size_t kMaxTuningTextBytes = 1 << 20;

struct TuningTextRead {
    bool ok = false;
    std::vector<Assignment> assignments;  // in file order, with their line numbers; none unless ok
    std::vector<EditNote> problems;       // the lines that cannot be read (line 0: the whole text)
};

// UTF-8 (with or without a byte-order mark), LF or CRLF. A text larger than 1 MiB, with a
// binary byte or with bytes that are not UTF-8 is refused as a whole; otherwise every line that
// is not a comment, blank, or "NAME = VALUE" is named. Names and values are checked when the
// assignments are applied.
TuningTextRead ReadTuningText(std::string_view text);

struct TuningTextHeader {
    std::string source;  // where the values come from, for the first comment
    std::string date;    // when they were read
};

// Every setting but the processor's modes: groups as one line, the processor's own state and
// the slots no page shows at the end, so that applying the text to a blank preset gives these
// values back exactly.
std::string WriteTuningText(const TuningValues& values, const TuningTextHeader& header);

}  // namespace qv::tuning
