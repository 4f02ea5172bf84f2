#include "eq_exchange/note_text.h"

#include <optional>

#include "eq_exchange/note_format.h"
#include "eq_exchange/text_scan.h"
#include "params/crossover_code.h"
#include "text/text_table.h"

namespace qv::eq_exchange {
namespace {

// The crossover types: in Chinese as the output page's lists name them, so the user finds them
// there; in English as the client has always written them.
struct TypeNames {
    const char* butterworth;
    const char* bessel;
    const char* linkwitz;
    const char* off;   // an "OFF" slope
    const char* code;  // a number outside the table: {0}
};
constexpr TypeNames kTypeNames[kLanguageCount] = {
    {"巴特沃斯", "贝塞尔", "宁克", "关闭", "代码 {0}"},
    {"巴特沃斯", "貝塞爾", "甯克", "關閉", "代碼 {0}"},
    {"Butterworth", "Bessel", "Linkwitz-Riley", "off", "code {0}"},
};

constexpr int kSixDbSlope = 0;

int Checked(int language) {
    return language >= 0 && language < kLanguageCount ? language : kEnglish;
}

// A code of either table whose slope is "OFF".
bool IsOff(int code) {
    for (const bool lowPass : {false, true}) {
        const std::optional<CrossoverChoice> choice = DecodeCrossover(code, lowPass);
        if (choice) return choice->slope == kCrossoverSlopeOff;
    }
    return false;
}

}  // namespace

std::string EnglishNote(const Note& note) {
    const NoteArgs a(note);
    switch (note.code) {
        case NoteCode::kNone:
            return "";
        case NoteCode::kFileTooLarge:
            return "the file is larger than 1 MiB; an EQ file is a few kilobytes";
        case NoteCode::kUtf16:
            return "the file is UTF-16 text; save it as UTF-8";
        case NoteCode::kTooManyLines:
            return Compose("the file has more than {0} lines; an EQ file is much shorter",
                           {a.Whole(0)});
        case NoteCode::kNothingSwitchedOn:
            return "the file has no filter that is switched on; nothing to import";
        case NoteCode::kTooManyBandFilters:
            return Compose("the file has {0} band filters with a gain; an output has {1} bands",
                           {a.Whole(0), a.Whole(1)});
        case NoteCode::kBinaryData:
            return Compose("binary data, not text (byte 0x{0} at column {1})",
                           {a.Hex(0), a.Whole(1)});
        case NoteCode::kNotUtf8:
            return Compose("not UTF-8 text (byte 0x{0} at column {1})", {a.Hex(0), a.Whole(1)});
        case NoteCode::kNotALine:
            return Compose("not a line of an EQ file: '{0}'", {a.Word(0)});
        case NoteCode::kUnknownLine:
            return Compose("unknown line '{0}'", {a.Word(0)});
        case NoteCode::kNoValue:
            return Compose("{0} has no value", {a.Word(0)});
        case NoteCode::kDecimalComma:
            return Compose("{0} '{1}' has a decimal comma; write {2}",
                           {a.Word(0), a.Word(1), a.Word(2)});
        case NoteCode::kNotANumber:
            return Compose("{0} needs a number, not '{1}'", {a.Word(0), a.Word(1)});
        case NoteCode::kNoUnit:
            return Compose("{0} {1} needs its unit, {2}", {a.Word(0), a.G(0), a.Word(1)});
        case NoteCode::kOutOfRange:
            return Compose("{0} {1}{4} is outside {2}{4} .. {3}{4}",
                           {a.Word(0), a.G(0), a.G(1), a.G(2), a.Word(1)});
        case NoteCode::kFrequencyOutOfRange:
            return Compose("Fc {0} Hz is outside {1} Hz .. 24 kHz", {a.G(0), a.G(1)});
        case NoteCode::kGivenTwice:
            return Compose("{0} is given twice", {a.Word(0)});
        case NoteCode::kBandwidthWithoutOct:
            return "BW needs Oct and a value";
        case NoteCode::kUnexpectedWord:
            return Compose("unexpected '{0}' (a filter takes Fc, Gain, Q or BW Oct)", {a.Word(0)});
        case NoteCode::kQAndBandwidth:
            return "gives both Q and BW Oct";
        case NoteCode::kUnexpectedAfterPreamp:
            return Compose("unexpected '{0}' after Preamp", {a.Word(0)});
        case NoteCode::kBadFilterNumber:
            return Compose("the filter number '{0}' is not a whole number from 1 to {1}",
                           {a.Word(0), a.Whole(0)});
        case NoteCode::kFilterTwice:
            return Compose("filter {0} appears twice (lines {1} and {2})",
                           {a.Whole(0), a.Whole(1), a.Whole(2)});
        case NoteCode::kNoOnOff:
            return "a filter line starts with ON or OFF";
        case NoteCode::kNoType:
            return "the filter has no type";
        case NoteCode::kUnknownType:
            return Compose("unknown filter type '{0}'", {a.Word(0)});
        case NoteCode::kNoFc:
            return "the filter has no Fc";
        case NoteCode::kNoGain:
            return Compose("the {0} filter has no Gain", {a.Word(0)});
        case NoteCode::kPeakingWithoutQ:
            return "the peaking filter has no Q (nor BW Oct)";
        case NoteCode::kPreamp:
            return Compose("Preamp {0} dB: this processor has no preamp; not applied", {a.G(0)});
        case NoteCode::kDelayLine:
            return Compose("{0}: a delay; this processor's outputs have none", {a.Word(0)});
        case NoteCode::kConvolutionLine:
            return Compose("{0}: a convolution; this processor has none", {a.Word(0)});
        case NoteCode::kChannelLine:
            return Compose("{0}: a channel selection; every filter of the file goes to this output",
                           {a.Word(0)});
        case NoteCode::kCopyLine:
            return Compose("{0}: a channel copy; this processor has none", {a.Word(0)});
        case NoteCode::kDeviceLine:
            return Compose("{0}: a device selection; not applicable", {a.Word(0)});
        case NoteCode::kIncludeLine:
            return Compose("{0}: an included file; it is not read", {a.Word(0)});
        case NoteCode::kGraphicEqLine:
            return Compose(
                "{0}: a graphic equaliser curve; this processor takes parametric bands only",
                {a.Word(0)});
        case NoteCode::kExpressionLine:
            return Compose("{0}: an expression; not evaluated", {a.Word(0)});
        case NoteCode::kConditionLine:
            return Compose("{0}: a condition; not evaluated, the filters are read as they stand",
                           {a.Word(0)});
        case NoteCode::kConditionEndLine:
            return Compose("{0}: the end of a condition", {a.Word(0)});
        case NoteCode::kStageLine:
            return Compose("{0}: a processing stage selection; not applicable", {a.Word(0)});
        case NoteCode::kLoudnessLine:
            return Compose("{0}: a loudness correction; this processor has none", {a.Word(0)});
        case NoteCode::kBandPassType:
            return Compose("{0}: a band-pass filter; this processor has none", {a.Word(0)});
        case NoteCode::kNotchType:
            return Compose("{0}: a notch filter; this processor has none", {a.Word(0)});
        case NoteCode::kAllPassType:
            // The article as the client has always printed it.
            return Compose("{0}: a all-pass filter; this processor has none", {a.Word(0)});
        case NoteCode::kFixedSlopeShelf:
            return Compose("{0} {1}: a shelf of fixed slope; this processor's shelves take a Q",
                           {a.Word(0), a.Word(1)});
        case NoteCode::kPassGain:
            return Compose("the gain of a {0} filter has no meaning; not applied", {a.Word(0)});
        case NoteCode::kSwitchedOff:
            return "switched off";
        case NoteCode::kUnused:
            return "unused";
        case NoteCode::kFcRaised:
            return Compose("Fc below the processor's 20 Hz: set to {0} Hz", {a.G(0)});
        case NoteCode::kFcLowered:
            return Compose("Fc above the processor's 20 kHz: set to {0} Hz", {a.G(0)});
        case NoteCode::kQRaised:
            return Compose("Q below the processor's 0.4: set to {0}", {a.G(0)});
        case NoteCode::kQLowered:
            return Compose("Q above the processor's 128: set to {0}", {a.G(0)});
        case NoteCode::kGainLimited:
            return Compose("gain outside -24 .. +12 dB: set to {0} dB", {a.Signed1(0)});
        case NoteCode::kShelfDefaultSlope:
            return "no Q given: the shelf slope S = 1, Q 0.707";
        case NoteCode::kShelfRunsAtQ2:
            return "this processor runs a shelf above Q 2 as Q 2 (and the figure counts it so); "
                   "other programs draw it steeper";
        case NoteCode::kNotAmongLargest:
            return "not applied: only the 15 band filters of largest |gain| are kept";
        case NoteCode::kNoBandLeft:
            return "0 dB, no effect: not placed, all 15 bands are taken";
        case NoteCode::kCornersDiffer:
            return Compose(
                "its sections have different corner frequencies ({0} Hz, {1} Hz); "
                "not applied",
                {a.Hz(0), a.Hz(1)});
        case NoteCode::kNoSuchHighPass:
            return Compose(
                "its sections ({0}) make up no high-pass crossover of this processor; not applied",
                {a.Sections(", ", "first order")});
        case NoteCode::kNoSuchLowPass:
            return Compose(
                "its sections ({0}) make up no low-pass crossover of this processor; not applied",
                {a.Sections(", ", "first order")});
        case NoteCode::kCrossoverOff:
            return "at this corner frequency the processor's filter is off";
        case NoteCode::kFirstOrderFromComment:
            return "its first-order section was read from a comment line";
        case NoteCode::kBandWithoutFilter:
            return Compose("band {0} is left out: its frequency or Q is 0, which gives no filter",
                           {a.Whole(0)});
        case NoteCode::kShapeWrittenAsPeaking:
            return Compose(
                "band {0} has shape {1}, which the processor runs as peaking: written as PK",
                {a.Whole(0), a.Whole(1)});
        case NoteCode::kShelfWrittenAboveQ2:
            return Compose(
                "band {0} is a shelf of Q {1}, which this processor runs as Q 2; other "
                "programs draw it steeper",
                {a.Whole(0), a.Fixed2(1)});
        case NoteCode::kNotAHighPassCode:
            return Compose(
                "the high-pass filter holds {0}, which is no crossover code of it: not written",
                {a.Whole(0)});
        case NoteCode::kNotALowPassCode:
            return Compose(
                "the low-pass filter holds {0}, which is no crossover code of it: not written",
                {a.Whole(0)});
        case NoteCode::kHighPassFirstOrder:
        case NoteCode::kLowPassFirstOrder:
            return Compose(
                "the {0} crossover ({1} at {2} Hz) has a first-order section, which "
                "this format has no type for: written as a comment line",
                {note.code == NoteCode::kHighPassFirstOrder ? "high-pass" : "low-pass",
                 CrossoverName(a.Code(0), kEnglish), a.Hz(1)});
        case NoteCode::kHighPassStays:
        case NoteCode::kLowPassStays:
            return Compose("the file sets no {0} crossover: the output's stays as it is, {1}",
                           {note.code == NoteCode::kHighPassStays ? "high-pass" : "low-pass",
                            CrossoverSetting(a.Code(0), a.Number(1), kEnglish)});
    }
    return "";
}

std::string NoteText(const Note& note, int language) {
    switch (Checked(language)) {
        case kSimplifiedChinese:
            return SimplifiedChineseNote(note);
        case kTraditionalChinese:
            return TraditionalChineseNote(note);
        default:
            return EnglishNote(note);
    }
}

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
    if (IsOff(code)) return CrossoverName(code, language);
    const char* at = Checked(language) == kEnglish ? " at " : "，";
    return CrossoverName(code, language) + at + FrequencyText(frequency) + " Hz";
}

std::string CrossoverName(int code, int language) {
    const TypeNames& names = kTypeNames[Checked(language)];
    for (const bool lowPass : {false, true}) {
        const std::optional<CrossoverChoice> choice = DecodeCrossover(code, lowPass);
        if (!choice) continue;
        if (choice->slope == kCrossoverSlopeOff) return names.off;
        const std::string slope = std::to_string(6 * (choice->slope + 1)) + " dB/Oct";
        if (choice->slope == kSixDbSlope) return slope;
        const char* type[] = {names.butterworth, names.bessel, names.linkwitz};
        return std::string(type[choice->type]) + " " + slope;
    }
    return Compose(names.code, {std::to_string(code)});
}

}  // namespace qv::eq_exchange
