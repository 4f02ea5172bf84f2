#pragma once

// What the reader, the import and the writer have to say about a file or an output group: a code
// with the numbers and words it speaks of, so that each language phrases it in its own way
// (note_text.h). Words are text of the file or keywords of the formats, never translated.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::eq_exchange {

// What each code carries is given beside it: n the numbers, w the words, in that order.
enum class NoteCode : std::uint8_t {
    kNone,

    // A file that cannot be read at all, or that gives nothing to import.
    kFileTooLarge,
    kUtf16,
    kTooManyLines,        // n: the line limit
    kNothingSwitchedOn,   //
    kTooManyBandFilters,  // n: band filters with a gain, bands of an output

    // A line that cannot be read.
    kBinaryData,             // n: the byte, its column (1-based)
    kNotUtf8,                // n: the byte, its column (1-based)
    kNotALine,               // w: the line
    kUnknownLine,            // w: the line
    kNoValue,                // w: the keyword
    kDecimalComma,           // w: the keyword, the number as written, the number with a point
    kNotANumber,             // w: the keyword, the word found
    kNoUnit,                 // n: the value; w: the keyword, the unit it needs
    kOutOfRange,             // n: the value, the lowest, the highest; w: the keyword, its unit
    kFrequencyOutOfRange,    // n: the frequency, the lowest (the highest is below 24 kHz)
    kGivenTwice,             // w: the keyword
    kBandwidthWithoutOct,    //
    kUnexpectedWord,         // w: the word
    kQAndBandwidth,          //
    kUnexpectedAfterPreamp,  // w: the word
    kBadFilterNumber,        // n: the highest number; w: the number as written
    kFilterTwice,            // n: the filter number, its earlier line, this line
    kNoOnOff,                //
    kNoType,                 //
    kUnknownType,            // w: the type
    kNoFc,                   //
    kNoGain,                 // w: the type
    kPeakingWithoutQ,        //

    // A line that is read but has nothing this processor can apply.
    kPreamp,            // n: the preamp in dB
    kDelayLine,         // w: the keyword (for these twelve)
    kConvolutionLine,   //
    kChannelLine,       //
    kCopyLine,          //
    kDeviceLine,        //
    kIncludeLine,       //
    kGraphicEqLine,     //
    kExpressionLine,    //
    kConditionLine,     //
    kConditionEndLine,  //
    kStageLine,         //
    kLoudnessLine,      //
    kBandPassType,      // w: the type (for these three)
    kNotchType,         //
    kAllPassType,       //
    kFixedSlopeShelf,   // w: the type, the slope as written
    kPassGain,          // w: the type

    // A filter line that is skipped.
    kSwitchedOff,
    kUnused,

    // What became of a band filter.
    kFcRaised,           // n: the frequency set
    kFcLowered,          // n: the frequency set
    kQRaised,            // n: the Q set
    kQLowered,           // n: the Q set
    kGainLimited,        // n: the gain set
    kShelfDefaultSlope,  //
    kShelfRunsAtQ2,      //
    kNotAmongLargest,    //
    kNoBandLeft,         //

    // What became of the sections of a crossover.
    kCornersDiffer,          // n: the first section's corner, the other corner
    kNoSuchHighPass,         // n: 1 when a first-order section is left over, then each Q
    kNoSuchLowPass,          // as kNoSuchHighPass
    kCrossoverOff,           //
    kFirstOrderFromComment,  //

    // What an export cannot say.
    kBandWithoutFilter,      // n: the band (1-based)
    kShapeWrittenAsPeaking,  // n: the band (1-based), its shape
    kShelfWrittenAboveQ2,    // n: the band (1-based), its Q
    kNotAHighPassCode,       // n: the code the high-pass filter holds
    kNotALowPassCode,        // n: the code the low-pass filter holds
    kHighPassFirstOrder,     // n: the crossover code, its frequency
    kLowPassFirstOrder,      // n: the crossover code, its frequency

    // A crossover of the output that an import leaves as it is.
    kHighPassStays,  // n: its code, its frequency
    kLowPassStays,   // n: its code, its frequency
};
inline constexpr NoteCode kLastNoteCode = NoteCode::kLowPassStays;

struct Note {
    int line = 0;  // 1-based line of the file; 0: the file as a whole, or no line
    NoteCode code = NoteCode::kNone;
    std::vector<double> numbers;
    std::vector<std::string> words;
};

}  // namespace qv::eq_exchange
