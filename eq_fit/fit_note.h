#pragma once

// What the measurement reader and the fit have to say: a code with the line it is about and the
// numbers it speaks of, so that each language phrases it in its own way (FitNoteText).

#include <cstdint>
#include <string>
#include <vector>

namespace qv::eq_fit {

// What each code carries is given beside it: n the numbers, w the word.
enum class FitCode : std::uint8_t {
    kNone,
    // A measurement or target file that cannot be read.
    kFileTooLarge,       // n: the limit in MiB
    kBinaryData,         // n: the byte, its column (1-based)
    kNotANumber,         // w: the field as written (NaN, inf, or a word)
    kUnreadableLine,     // w: the line
    kTooFewFields,       // n: the fields needed
    kNoLevelColumn,      // the header names no level column
    kNoFrequencyColumn,  // the header names no frequency column
    kNotPositive,        // n: the frequency
    kNotAscending,       // n: the frequency, the one before it
    kNoData,             // the file has no data line
    // What the fit is asked for.
    kTooFewPoints,   // n: points in the range, the least, the range's ends
    kRangeNarrowed,  // n: the range fitted, the range asked for
    kBadRange,       // w: the range as written
    kBadTarget,      // w: the target as written
    kBadSmoothing,   // w: the smoothing as written
    kBadBands,       // n: the bands asked for
    kBadMaxBoost,    // n: the boost asked for
    kCancelled,
};

struct FitNote {
    int line = 0;  // 1-based line of the file; 0: the file as a whole, or no line
    FitCode code = FitCode::kNone;
    std::vector<double> numbers;
    std::string word;
};

// The note in `language` (the program's language index: 0 simplified Chinese, 1 traditional
// Chinese, 2 English; anything else English), after its line ("line 3: ...") when it has one.
std::string FitNoteText(const FitNote& note, int language);

}  // namespace qv::eq_fit
