/*
 * Turns notes, line numbers and crossover codes into words in the program's languages. NoteText
 * uses a note's code as the index into two parallel tables: one says which of the note's numbers
 * and words to format and how, the other holds the language's sentence pattern. Argument formats
 * each value, going through CrossoverName and CrossoverSetting for crossover codes, and Compose
 * puts the results into the pattern. A new note code therefore needs an entry at its own position
 * in both tables.
 */
#include "eq_exchange/note_text.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "eq_exchange/note_format.h"
#include "eq_exchange/note_phrases.h"
#include "eq_exchange/text_scan.h"
#include "params/crossover_code.h"
#include "text/text_table.h"

namespace qv::eq_exchange {
namespace {

// The crossover types: in Chinese as the output page's lists name them, so the user finds them
// there; in English as the client has always written them.
struct TypeNames {
    // CrossoverName picks among the first three by type number, so their order matters there.
    const char* butterworth;
    const char* bessel;
    const char* linkwitz;
    const char* off;   // an "OFF" slope
    const char* code;  // a number outside the table: {0}
};
// Rows follow the language index, as in kNotes: Simplified Chinese, Traditional Chinese, English.
constexpr TypeNames kTypeNames[kLanguageCount] = {
    {"巴特沃斯", "贝塞尔", "宁克", "关闭", "代码 {0}"},
    {"巴特沃斯", "貝塞爾", "甯克", "關閉", "代碼 {0}"},
    {"Butterworth", "Bessel", "Linkwitz-Riley", "off", "code {0}"},
};

// Slopes are counted from 0 in steps of 6 dB per octave, so index 0 is the 6 dB one.
constexpr int kSixDbSlope = 0;

// The tables here have one row per language and no bounds check, so an index from outside passes
// through this first; an unknown one becomes English.
int Checked(int language) {
    return language >= 0 && language < kLanguageCount ? language : kEnglish;
}

// A code of either table whose slope is "OFF".
bool IsOff(int code) {
    // The high-pass table is asked first, and the first table that knows the code decides. A code
    // in neither counts as not off and so keeps its frequency in the text.
    for (const bool lowPass : {false, true}) {
        const std::optional<CrossoverChoice> choice = DecodeCrossover(code, lowPass);
        if (choice) return choice->slope == kCrossoverSlopeOff;
    }
    return false;
}

// What fills a pattern's "{0}".. : a number or word of the note, written as its code wants it.
enum class ArgKind : std::uint8_t {
    kEnd,
    kG,
    kWhole,
    kHex,
    kHz,
    kSigned1,
    kFixed2,
    kWord,
    kSections,          // the Qs of a crossover that matches none of the processor's
    kFilterSide,        // "high-pass" or "low-pass", by the code
    kCrossoverCode,     // a number that is a crossover code, by its name
    kCrossoverSetting,  // a crossover code and, unless it is off, its frequency
};

struct Arg {
    // The default matters: places of an argument list left unfilled become kEnd, and that is where
    // NoteText stops reading.
    ArgKind kind = ArgKind::kEnd;
    // Counts within the note's words for kWord and within its numbers for the other kinds that use
    // it, so Word(0) and G(0) are different values of one note.
    std::uint8_t index = 0;
};

// These small builders let the table below read like a list of calls. They are constexpr so that
// the table exists at compile time, where its order is checked.
constexpr Arg G(std::uint8_t i) {
    return {ArgKind::kG, i};
}
constexpr Arg Whole(std::uint8_t i) {
    return {ArgKind::kWhole, i};
}
constexpr Arg Hex(std::uint8_t i) {
    return {ArgKind::kHex, i};
}
constexpr Arg Hz(std::uint8_t i) {
    return {ArgKind::kHz, i};
}
constexpr Arg Signed1(std::uint8_t i) {
    return {ArgKind::kSigned1, i};
}
constexpr Arg Fixed2(std::uint8_t i) {
    return {ArgKind::kFixed2, i};
}
constexpr Arg Word(std::uint8_t i) {
    return {ArgKind::kWord, i};
}
// Takes no index, since it reads the note's whole list of numbers.
constexpr Arg Sections() {
    return {ArgKind::kSections, 0};
}
// Takes no index either: the side follows from the note's code, not from a stored value.
constexpr Arg FilterSide() {
    return {ArgKind::kFilterSide, 0};
}
constexpr Arg CrossoverCode(std::uint8_t i) {
    return {ArgKind::kCrossoverCode, i};
}
// The code is number i, its frequency number i + 1.
constexpr Arg CrossoverAndFrequency(std::uint8_t i) {
    return {ArgKind::kCrossoverSetting, i};
}

// Five places fit the longest list, that of kOutOfRange. That list has no kEnd after it and ends
// with the array itself.
struct CodeArgs {
    NoteCode code;
    std::array<Arg, 5> args;
};

// Each code's arguments, the same in every language; a language's pattern puts them in its own
// order.
constexpr CodeArgs kCodeArgs[] = {
    {NoteCode::kNone, {}},
    {NoteCode::kFileTooLarge, {}},
    {NoteCode::kUtf16, {}},
    {NoteCode::kTooManyLines, {Whole(0)}},
    {NoteCode::kNothingSwitchedOn, {}},
    {NoteCode::kTooManyBandFilters, {Whole(0), Whole(1)}},
    {NoteCode::kBinaryData, {Hex(0), Whole(1)}},
    {NoteCode::kNotUtf8, {Hex(0), Whole(1)}},
    {NoteCode::kNotALine, {Word(0)}},
    {NoteCode::kUnknownLine, {Word(0)}},
    {NoteCode::kNoValue, {Word(0)}},
    {NoteCode::kDecimalComma, {Word(0), Word(1), Word(2)}},
    {NoteCode::kNotANumber, {Word(0), Word(1)}},
    {NoteCode::kNoUnit, {Word(0), G(0), Word(1)}},
    {NoteCode::kOutOfRange, {Word(0), G(0), G(1), G(2), Word(1)}},
    {NoteCode::kFrequencyOutOfRange, {G(0), G(1)}},
    {NoteCode::kGivenTwice, {Word(0)}},
    {NoteCode::kBandwidthWithoutOct, {}},
    {NoteCode::kUnexpectedWord, {Word(0)}},
    {NoteCode::kQAndBandwidth, {}},
    {NoteCode::kUnexpectedAfterPreamp, {Word(0)}},
    {NoteCode::kBadFilterNumber, {Word(0), Whole(0)}},
    {NoteCode::kFilterTwice, {Whole(0), Whole(1), Whole(2)}},
    {NoteCode::kNoOnOff, {}},
    {NoteCode::kNoType, {}},
    {NoteCode::kUnknownType, {Word(0)}},
    {NoteCode::kNoFc, {}},
    {NoteCode::kNoGain, {Word(0)}},
    {NoteCode::kPeakingWithoutQ, {}},
    {NoteCode::kPreamp, {G(0)}},
    {NoteCode::kDelayLine, {Word(0)}},
    {NoteCode::kConvolutionLine, {Word(0)}},
    {NoteCode::kChannelLine, {Word(0)}},
    {NoteCode::kCopyLine, {Word(0)}},
    {NoteCode::kDeviceLine, {Word(0)}},
    {NoteCode::kIncludeLine, {Word(0)}},
    {NoteCode::kGraphicEqLine, {Word(0)}},
    {NoteCode::kExpressionLine, {Word(0)}},
    {NoteCode::kConditionLine, {Word(0)}},
    {NoteCode::kConditionEndLine, {Word(0)}},
    {NoteCode::kStageLine, {Word(0)}},
    {NoteCode::kLoudnessLine, {Word(0)}},
    {NoteCode::kBandPassType, {Word(0)}},
    {NoteCode::kNotchType, {Word(0)}},
    {NoteCode::kAllPassType, {Word(0)}},
    {NoteCode::kFixedSlopeShelf, {Word(0), Word(1)}},
    {NoteCode::kPassGain, {Word(0)}},
    {NoteCode::kSwitchedOff, {}},
    {NoteCode::kUnused, {}},
    {NoteCode::kFcRaised, {G(0)}},
    {NoteCode::kFcLowered, {G(0)}},
    {NoteCode::kQRaised, {G(0)}},
    {NoteCode::kQLowered, {G(0)}},
    {NoteCode::kGainLimited, {Signed1(0)}},
    {NoteCode::kShelfDefaultSlope, {}},
    {NoteCode::kShelfRunsAtQ2, {}},
    {NoteCode::kNotAmongLargest, {}},
    {NoteCode::kNoBandLeft, {}},
    {NoteCode::kCornersDiffer, {Hz(0), Hz(1)}},
    {NoteCode::kNoSuchHighPass, {Sections()}},
    {NoteCode::kNoSuchLowPass, {Sections()}},
    {NoteCode::kCrossoverOff, {}},
    {NoteCode::kFirstOrderFromComment, {}},
    {NoteCode::kBandWithoutFilter, {Whole(0)}},
    {NoteCode::kShapeWrittenAsPeaking, {Whole(0), Whole(1)}},
    {NoteCode::kShelfWrittenAboveQ2, {Whole(0), Fixed2(1)}},
    {NoteCode::kNotAHighPassCode, {Whole(0)}},
    {NoteCode::kNotALowPassCode, {Whole(0)}},
    {NoteCode::kHighPassFirstOrder, {FilterSide(), CrossoverCode(0), Hz(1)}},
    {NoteCode::kLowPassFirstOrder, {FilterSide(), CrossoverCode(0), Hz(1)}},
    {NoteCode::kHighPassStays, {FilterSide(), CrossoverAndFrequency(0)}},
    {NoteCode::kLowPassStays, {FilterSide(), CrossoverAndFrequency(0)}},
};
// Catches a code added without its row. The check below also compares positions, and together they
// rule out gaps and repeats, so NoteText can index by code without searching.
static_assert(std::size(kCodeArgs) == kNoteCodeCount);

constexpr bool ArgsInCodeOrder() {
    for (std::size_t i = 0; i < kNoteCodeCount; ++i) {
        if (static_cast<std::size_t>(kCodeArgs[i].code) != i) return false;
    }
    return true;
}
static_assert(ArgsInCodeOrder());

// The tables by language index.
constexpr const LanguageNotes* kNotes[kLanguageCount] = {&kSimplifiedChineseNotes,
                                                         &kTraditionalChineseNotes, &kEnglishNotes};

// The language must already have been through Checked, as it indexes kNotes directly.
std::string Argument(const Arg& arg, const Note& note, int language) {
    const NoteArgs a(note);
    const LanguageNotes& words = *kNotes[language];
    switch (arg.kind) {
        case ArgKind::kEnd:
            return "";
        case ArgKind::kG:
            return a.G(arg.index);
        case ArgKind::kWhole:
            return a.Whole(arg.index);
        case ArgKind::kHex:
            return a.Hex(arg.index);
        case ArgKind::kHz:
            return a.Hz(arg.index);
        case ArgKind::kSigned1:
            return a.Signed1(arg.index);
        case ArgKind::kFixed2:
            return a.Fixed2(arg.index);
        case ArgKind::kWord:
            return a.Word(arg.index);
        case ArgKind::kSections:
            return a.Sections(words.sectionSeparator, words.firstOrder);
        case ArgKind::kFilterSide:
            // Only the two high-pass codes are named, so another code given this argument would
            // read as low-pass.
            return note.code == NoteCode::kHighPassFirstOrder ||
                           note.code == NoteCode::kHighPassStays
                       ? words.highPass
                       : words.lowPass;
        case ArgKind::kCrossoverCode:
            return CrossoverName(a.Code(arg.index), language);
        case ArgKind::kCrossoverSetting:
            // The frequency is stored right behind the code: index 0 reads the code from number 0
            // and the frequency from number 1.
            return CrossoverSetting(a.Code(arg.index), a.Number(arg.index + 1u), language);
    }
    return "";
}

}  // namespace

std::string NoteText(const Note& note, int language) {
    language = Checked(language);
    const auto code = static_cast<std::size_t>(note.code);
    // A value outside the table gives an empty string instead of reading past its end.
    if (code >= kNoteCodeCount) return "";
    std::vector<std::string> args;
    // A pattern's placeholders count the entries of this list, not the note's own numbers or
    // words. For kNoUnit the list is Word(0), G(0), Word(1), so "{1}" is the note's number 0 and
    // "{2}" its word 1.
    for (const Arg& arg : kCodeArgs[code].args) {
        if (arg.kind == ArgKind::kEnd) break;
        args.push_back(Argument(arg, note, language));
    }
    return Compose(kNotes[language]->phrases[code].pattern, args);
}

std::string EnglishNote(const Note& note) {
    return NoteText(note, kEnglish);
}

std::string SimplifiedChineseNote(const Note& note) {
    return NoteText(note, kSimplifiedChinese);
}

std::string TraditionalChineseNote(const Note& note) {
    return NoteText(note, kTraditionalChinese);
}

// Both Chinese forms are written alike, yet each has its row so that the language index fits.
std::string LineName(int line, int language) {
    static constexpr const char* kLine[kLanguageCount] = {"第 {0} 行", "第 {0} 行", "line {0}"};
    return Compose(kLine[Checked(language)], {std::to_string(line)});
}

std::string NoteWithLine(const Note& note, int language) {
    if (note.line <= 0) return NoteText(note, language);
    // The Chinese colon is a full-width one and takes no blank after it.
    const char* colon = Checked(language) == kEnglish ? ": " : "：";
    return LineName(note.line, language) + colon + NoteText(note, language);
}

std::string CrossoverSetting(int code, double frequency, int language) {
    // A switched-off crossover has no corner worth naming, so its frequency is dropped even when
    // the note carries one.
    if (IsOff(code)) return CrossoverName(code, language);
    const char* at = Checked(language) == kEnglish ? " at " : "，";
    return CrossoverName(code, language) + at + FrequencyText(frequency) + " Hz";
}

std::string CrossoverName(int code, int language) {
    const TypeNames& names = kTypeNames[Checked(language)];
    // The caller does not say which side the code belongs to, so both tables are tried, the
    // high-pass one first.
    for (const bool lowPass : {false, true}) {
        const std::optional<CrossoverChoice> choice = DecodeCrossover(code, lowPass);
        if (!choice) continue;
        // Must come before the slope is worked out: "off" is also a slope index and would
        // otherwise be printed as a steepness.
        if (choice->slope == kCrossoverSlopeOff) return names.off;
        // Slope index 3 gives 6 * (3 + 1), that is "24 dB/Oct".
        const std::string slope = std::to_string(6 * (choice->slope + 1)) + " dB/Oct";
        // First-order filters have the same response whatever the type is called, so only the
        // slope is named.
        if (choice->slope == kSixDbSlope) return slope;
        // The order must match the type numbers of DecodeCrossover: 0 Butterworth, 1 Bessel, 2
        // Linkwitz-Riley. A further type would need its name here, or the index would run past the
        // end.
        const char* type[] = {names.butterworth, names.bessel, names.linkwitz};
        return std::string(type[choice->type]) + " " + slope;
    }
    // A code neither table knows is shown as its number, so the user can still see what is set.
    return Compose(names.code, {std::to_string(code)});
}

}  // namespace qv::eq_exchange
