/*
 * Converts between slot values and the text a user types or reads. FormatValue takes a setting's
 * part out of the slot and prints it; ParseValue lowercases the text, branches on the kind's form
 * and puts the part it finds back into the slot. Numeric kinds go through a ladder of allowed
 * values, the others through word lists, crossover codes, counts or plain numbers. A refusal
 * travels back as a sentence in the result, not as an exception. The printing and reading halves
 * share tables and must stay in step, or printed text no longer reads back.
 */
#include "tuning/value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "params/crossover_code.h"
#include "tuning/text_words.h"

namespace qv::tuning {
namespace {

using K = SettingKind;

// ---- Printing -----------------------------------------------------------------------------

std::string Signed(double value, int decimals) {
    // Only a plus has to be added, since a negative number brings its own minus; zero stays
    // unsigned.
    const std::string text = Fixed(value, decimals);
    return value > 0 ? "+" + text : text;
}

// One decimal below 100 Hz and whole hertz up to 1 kHz, as the processor holds them; kilohertz
// above, with as many decimals as the whole hertz need.
std::string FrequencyText(double hz) {
    if (hz < 100.0) return Fixed(hz, 1) + "Hz";
    if (hz < 1000.0) return Fixed(hz, 0) + "Hz";
    // The last digit of the whole hertz decides: 1250 ends in 0 and prints as "1.25kHz", while
    // 1217 needs the third decimal for "1.217kHz".
    const long whole = std::lround(hz);
    return Fixed(hz / 1000.0, whole % 10 == 0 ? 2 : 3) + "kHz";
}

// Each prefix and unit printed here needs its lowercase counterpart in GrammarOf. The same
// function words the range and snap messages, so these show values just as they can be typed.
std::string LadderText(K kind, double value) {
    switch (kind) {
        case K::kFrequency:
            return FrequencyText(value);
        case K::kShiftAmount:
            return Fixed(value, 1) + "Hz";
        case K::kBandGain:
            return Signed(value, 1) + "dB";
        case K::kNotchDepth:
        case K::kGainStep:
            return Signed(value, 0) + "dB";
        case K::kLimiterThreshold:
            return Signed(value, 1) + "dBu";
        case K::kBandQ:
            return "Q" + Fixed(value, 2);
        case K::kLimiterRelease:
            // Whole milliseconds would hide the fraction of a release below 1 ms.
            return Fixed(value, value < 1.0 ? 1 : 0) + "ms";
        case K::kLimiterRatio:
            return Fixed(value, 1) + ":1";
        case K::kLimiterAttack:
            return "x" + Fixed(value, 0);
        case K::kRouteLevel:
            return value == 0 ? "off" : Fixed(value, 0);
        default:
            return Fixed(value, 0);
    }
}

// Slope list indices 0..7 are 6..48 dB/Oct in steps of 6; index 8 is "OFF".
constexpr int kSlopeStepDb = 6;

// Pairs each slope in dB with its list index: 6 with 0, 24 with 3, 48 with 7. "Off" has no number
// and so no entry; PickSlope deals with it before searching. The list is built once and lives on,
// as spans are taken over it.
const std::vector<LadderEntry>& SlopeLadder() {
    static const std::vector<LadderEntry> ladder = [] {
        std::vector<LadderEntry> entries;
        for (int slope = 0; slope < kCrossoverSlopeOff; ++slope) {
            entries.push_back({static_cast<double>((slope + 1) * kSlopeStepDb), slope});
        }
        return entries;
    }();
    return ladder;
}

// Takes indices 0..7 only. The index for off would print as 54, so callers test for it first.
std::string SlopeDb(int slope) {
    return std::to_string((slope + 1) * kSlopeStepDb);
}

// The position is the crossover type number: KindText looks a tag up by it, and ParseKind passes
// the position of the matching tag on as the type.
constexpr std::array<std::string_view, kCrossoverTypeCount> kTypeTags{"BW", "BS", "LR"};

// The code must be one that DecodeCrossover accepts, since the result is used unchecked. Type 2
// with slope index 3 gives "LR24".
std::string KindText(int code, bool lowPass) {
    const CrossoverChoice choice = *DecodeCrossover(code, lowPass);
    const std::string tag(kTypeTags[static_cast<std::size_t>(choice.type)]);
    if (choice.slope == kCrossoverSlopeOff) {
        // "off" alone is a Butterworth filter switched off, the state a fresh page shows.
        return choice.type == kCrossoverTypeButterworth ? "off" : tag + "off";
    }
    return tag + SlopeDb(choice.slope);
}

// Words of a choice kind: the printed one first, then other spellings it reads.
struct Word {
    // The number stored for the setting's part of the slot, not a position in the list.
    int part;
    // Unused places stay empty, and the reader has to skip them.
    std::array<std::string_view, 4> spellings;
};

// The tables are static because the returned span only points into them. In the two-word tables
// the "on" or "yes" entry must come first: ParseChoice picks by position. Kinds without words get
// an empty span.
std::span<const Word> WordsOf(K kind) {
    static const std::array<Word, 3> kShapes{{{7, {"peak", "peaking", "pk", "peq"}},
                                              {6, {"lowshelf", "ls", "lsc", "low-shelf"}},
                                              {5, {"highshelf", "hs", "hsc", "high-shelf"}}}};
    // Also the type list's own English words.
    static const std::array<Word, 3> kTypes{{{0, {"butterworth", "bw", "butter_w"}},
                                             {1, {"bessel", "bs", "bassel"}},
                                             {2, {"linkwitz", "lr", "linkwitz-riley", "link_ri"}}}};
    static const std::array<Word, 3> kSpeeds{{{0, {"fast"}}, {1, {"default"}}, {2, {"slow"}}}};
    static const std::array<Word, 2> kOnOff{{{1, {"on"}}, {0, {"off"}}}};
    // Stored the other way round from the other switches: on is 0 and off is 1. Going through this
    // table keeps that inversion out of the parsing and printing code.
    static const std::array<Word, 2> kNotch{{{0, {"on"}}, {1, {"off"}}}};
    static const std::array<Word, 2> kYesNo{{{1, {"yes"}}, {0, {"no"}}}};
    switch (kind) {
        case K::kBandShape:
            return kShapes;
        case K::kHighPassType:
        case K::kLowPassType:
            return kTypes;
        case K::kDetectSpeed:
            return kSpeeds;
        case K::kNotchOn:
            return kNotch;
        case K::kClearNotches:
            return kYesNo;
        case K::kEqOn:
        case K::kShiftOn:
        case K::kMasterOn:
            return kOnOff;
        default:
            return {};
    }
}

// Kinds that also accept the general switch words. This lets a kind printed as "yes" or "no" read
// "on" or "1" too, and each kind listed here needs a two-word table in WordsOf.
bool IsSwitch(K kind) {
    return kind == K::kEqOn || kind == K::kShiftOn || kind == K::kMasterOn || kind == K::kNotchOn ||
           kind == K::kClearNotches;
}

// Prints a part that PartOf has already extracted. A part that matches no ladder entry or word
// falls through to its bare number at the end.
std::string PartText(K kind, int part) {
    switch (FormOf(kind)) {
        case ValueForm::kLadder:
            for (const LadderEntry& entry : Ladder(kind)) {
                if (entry.part == part) return LadderText(kind, entry.value);
            }
            break;
        case ValueForm::kChoice:
            if (kind == K::kHighPassKind || kind == K::kLowPassKind) {
                return KindText(part, IsLowPassKind(kind));
            }
            if (kind == K::kHighPassSlope || kind == K::kLowPassSlope) {
                return part == kCrossoverSlopeOff ? "off" : SlopeDb(part) + "dB/oct";
            }
            for (const Word& word : WordsOf(kind)) {
                if (word.part == part) return std::string(word.spellings[0]);
            }
            break;
        case ValueForm::kCounts:
            // Left count in the high byte, right count in the low one: 773 is 0x0305 and prints as
            // "L3 R5". ParseCounts packs them the same way.
            return "L" + std::to_string(part >> 8) + " R" + std::to_string(part & 0xFF);
        case ValueForm::kPlain:
        case ValueForm::kJoint:
            break;
    }
    return std::to_string(part);
}

// ---- Reading ------------------------------------------------------------------------------

// How a ladder kind's values may be written: prefixes before the number, units after it (with
// their factor to the kind's unit), and an example for messages.
struct UnitRule {
    // In lower case, because it is compared with text already lowercased.
    std::string_view unit;
    double factor;
};
// Unused prefixes and units are empty strings, which ReadQuantity passes over.
struct Grammar {
    std::array<std::string_view, 2> prefixes;
    std::array<UnitRule, 3> units;  // an empty unit: a bare number
    std::string_view what;
};

// A number without a unit is accepted for each of these kinds and taken in the kind's own unit, so
// "1217" is a frequency in Hz. The text in the last field completes the sentence "cannot read ...
// as".
Grammar GrammarOf(K kind) {
    switch (kind) {
        case K::kFrequency:
            return {{}, {{{"hz", 1}, {"khz", 1000}, {"k", 1000}}}, "a frequency (e.g. 1.217kHz)"};
        case K::kShiftAmount:
            return {{}, {{{"hz", 1}}}, "a frequency (e.g. 2.5Hz)"};
        case K::kBandGain:
            return {{}, {{{"db", 1}}}, "a gain (e.g. -2.5dB)"};
        case K::kNotchDepth:
            return {{}, {{{"db", 1}}}, "a depth (e.g. -12dB)"};
        case K::kGainStep:
            return {{}, {{{"db", 1}}}, "a gain in steps of 3dB (e.g. +15dB)"};
        case K::kLimiterThreshold:
            // The only unit of the threshold: a "dB" can mean nothing else.
            return {{}, {{{"dbu", 1}, {"db", 1}}}, "a level in dBu (e.g. -10.0dBu)"};
        case K::kBandQ:
            return {{"q"}, {}, "a Q (e.g. Q1.40 or 1.4)"};
        case K::kLimiterRelease:
            return {{}, {{{"ms", 1}}}, "a time (e.g. 50ms)"};
        case K::kLimiterRatio:
            return {{}, {{{":1", 1}}}, "a ratio (e.g. 4.0:1)"};
        case K::kLimiterAttack:
            return {{"x", "atk*"}, {}, "an attack multiplier (e.g. x4)"};
        case K::kRouteLevel:
            return {{}, {}, "a level 1..100 or off"};
        case K::kNotchPoints:
            return {{}, {}, "a number of points (e.g. 12)"};
        default:
            return {{}, {}, "a fader position (e.g. 80)"};
    }
}

std::string Quoted(std::string_view text) {
    return "'" + Clip(text) + "'";
}

ParsedValue Refused(std::string error) {
    return {std::nullopt, std::move(error), {}};
}

ParsedValue Unreadable(std::string_view text, std::string_view what) {
    return Refused("cannot read " + Quoted(text) + " as " + std::string(what));
}

// A number with a unit, in the kind's unit; nothing when the text is not one.
std::optional<double> ReadQuantity(std::string_view lower, const Grammar& grammar) {
    // At most one prefix is removed, so "q 1.4" leaves "1.4" while a doubled prefix leaves text
    // that is no number.
    for (std::string_view prefix : grammar.prefixes) {
        if (!prefix.empty() && lower.starts_with(prefix)) {
            lower = Trim(lower.substr(prefix.size()));
            break;
        }
    }
    const std::size_t length = DecimalLength(lower);
    // Also catches empty text and a unit with no number in front.
    if (length == 0) return std::nullopt;
    const std::optional<double> number = ParseDecimal(lower.substr(0, length));
    const std::string_view unit = Trim(lower.substr(length));
    if (!number) return std::nullopt;
    if (unit.empty()) return *number;
    for (const UnitRule& rule : grammar.units) {
        // The rest of the text must equal the unit in full, so the order of "k" and "khz" does not
        // matter. "1.217khz" gives 1.217 * 1000 = 1217.
        if (!rule.unit.empty() && unit == rule.unit) return *number * rule.factor;
    }
    return std::nullopt;
}

// Which entry of an ascending ladder a value stands for: exactly one, or the nearer one with
// `snap`, or a refusal naming the range or the two neighbours.
struct LadderPick {
    // Set on success, whether the value was exact or snapped; when empty, the error says why.
    std::optional<int> part;
    std::string error;
    std::string snappedTo;
};

// Needs a ladder that is not empty and is sorted upwards. The text as typed serves only for
// messages; the comparison uses the value already converted to the kind's unit.
template <typename Print>
LadderPick PickFromLadder(std::span<const LadderEntry> ladder, double value, std::string_view typed,
                          bool logScale, bool snap, Print print) {
    // Decimal text and unit factors leave tiny rounding errors, which must not turn an allowed
    // value into one between two entries. The margin grows with the value: about 0.0000012 at
    // 1217, and never less than 1e-9.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(value));
    if (value < ladder.front().value - tolerance || value > ladder.back().value + tolerance) {
        return {std::nullopt,
                Quoted(typed) + " is out of range: " + print(ladder.front().value) + " .. " +
                    print(ladder.back().value),
                {}};
    }
    // Searching from slightly below the value keeps an entry that rounding put just under it;
    // otherwise the search would land on the next one and miss the match. The range check above
    // ensures that an entry is found.
    const auto above =
        std::lower_bound(ladder.begin(), ladder.end(), value - tolerance,
                         [](const LadderEntry& entry, double v) { return entry.value < v; });
    if (std::fabs(above->value - value) <= tolerance) return {above->part, {}, {}};
    // There is an entry before this one: a value that close to the first entry has already been
    // refused as out of range or returned as a match.
    const LadderEntry& lower = *(above - 1);
    const LadderEntry& upper = *above;
    if (!snap) {
        return {std::nullopt,
                Quoted(typed) + " lies between " + print(lower.value) + " and " +
                    print(upper.value) + " (--snap takes the nearer)",
                {}};
    }
    // Comparing squares finds the nearer entry by ratio without a logarithm. Between 100 and 200,
    // 145 goes up, as 21025 is more than 20000, though by plain distance it would go down. A tie
    // takes the lower entry in both cases.
    const bool takeLower = logScale ? value * value <= lower.value * upper.value
                                    : value - lower.value <= upper.value - value;
    const LadderEntry& taken = takeLower ? lower : upper;
    // The text of the entry is passed back so that the caller can tell the user what was taken.
    return {taken.part, {}, print(taken.value)};
}

// WithPart merges the picked part into the present slot value, so a neighbour sharing the slot
// keeps its setting.
ParsedValue FromPick(const LadderPick& pick, K kind, int slotValue) {
    if (!pick.part) return Refused(pick.error);
    return {WithPart(kind, slotValue, *pick.part), {}, pick.snappedTo};
}

ParsedValue ParseLadder(K kind, std::string_view typed, std::string_view lower, int slotValue,
                        bool snap) {
    // Words have to be caught before the number is read. "on" means full level, 100, and "off"
    // means 0.
    if (kind == K::kRouteLevel && (lower == "off" || lower == "on")) {
        return {WithPart(kind, slotValue, lower == "on" ? 100 : 0), {}, {}};
    }
    const Grammar grammar = GrammarOf(kind);
    const std::optional<double> value = ReadQuantity(lower, grammar);
    if (!value) return Unreadable(typed, grammar.what);
    // Frequencies and Q are judged by ratio, so snapping picks the nearer on a log scale; other
    // ladders go by plain difference.
    const bool logScale = kind == K::kFrequency || kind == K::kBandQ;
    const auto print = [kind](double v) { return LadderText(kind, v); };
    return FromPick(PickFromLadder(Ladder(kind), *value, typed, logScale, snap, print), kind,
                    slotValue);
}

// "off", or a slope of 6 .. 48 dB/Oct: "24", "24dB", "24dB/oct".
LadderPick PickSlope(std::string_view typed, std::string_view lower, bool snap) {
    if (lower == "off") return {kCrossoverSlopeOff, {}, {}};
    const Grammar grammar{{}, {{{"db", 1}, {"db/oct", 1}, {"db/octave", 1}}}, {}};
    const std::optional<double> db = ReadQuantity(lower, grammar);
    if (!db) {
        return {std::nullopt,
                "cannot read " + Quoted(typed) + " as a slope (e.g. 24dB/oct or off)",
                {}};
    }
    return PickFromLadder(SlopeLadder(), *db, typed, false, snap,
                          [](double v) { return Fixed(v, 0) + "dB/oct"; });
}

// "LR24", "BW12", "BS18", "BSoff", or "off" (a Butterworth filter switched off).
ParsedValue ParseKind(K kind, std::string_view typed, std::string_view lower, bool snap) {
    const bool lowPass = IsLowPassKind(kind);
    if (lower == "off") {
        return {*EncodeCrossover({kCrossoverTypeButterworth, kCrossoverSlopeOff}, lowPass), {}, {}};
    }
    for (int type = 0; type < kCrossoverTypeCount; ++type) {
        if (!lower.starts_with(Lower(kTypeTags[static_cast<std::size_t>(type)]))) continue;
        // "LR24", "LR 24" and "LR-24" alike.
        std::string_view slopeText = Trim(std::string_view(lower).substr(2));
        // The hyphen is a separator here; kept, it would make "LR-24" a slope of -24 and out of
        // range.
        if (slopeText.starts_with('-')) slopeText.remove_prefix(1);
        // Passing the full typed text makes a message quote "LR20" instead of just "20". A tag
        // with no slope after it is refused here as well.
        const LadderPick slope = PickSlope(typed, slopeText, snap);
        if (!slope.part) return Refused(slope.error);
        const int code = *EncodeCrossover({type, *slope.part}, lowPass);
        // A snap is reported as the whole crossover: "LR20" comes back as "LR18".
        return {code, {}, slope.snappedTo.empty() ? "" : KindText(code, lowPass)};
    }
    return Refused("cannot read " + Quoted(typed) +
                   " as a crossover (e.g. LR24, BW12, BS18 or off)");
}

ParsedValue ParseChoice(K kind, std::string_view typed, std::string_view lower, int slotValue,
                        bool snap) {
    if (kind == K::kHighPassKind || kind == K::kLowPassKind) {
        return ParseKind(kind, typed, lower, snap);
    }
    if (kind == K::kHighPassSlope || kind == K::kLowPassSlope) {
        const LadderPick slope = PickSlope(typed, lower, snap);
        if (!slope.part) return Refused(slope.error);
        return {WithPart(kind, slotValue, *slope.part), {}, slope.snappedTo};
    }
    const std::span<const Word> words = WordsOf(kind);
    if (IsSwitch(kind)) {
        if (const std::optional<bool> on = ParseSwitch(lower)) {
            // The table turns the answer into the stored number: "true" for a notch takes the
            // first word, whose part is 0.
            const int part = words[*on ? 0 : 1].part;
            return {WithPart(kind, slotValue, part), {}, {}};
        }
    }
    for (const Word& word : words) {
        for (std::string_view spelling : word.spellings) {
            // Without the test for empty, blank input would match an unused place in the table and
            // set a value.
            if (!spelling.empty() && lower == spelling) {
                return {WithPart(kind, slotValue, word.part), {}, {}};
            }
        }
    }
    return Refused("cannot read " + Quoted(typed) + " here: " + RangeText(kind));
}

// The number must fill the whole text, so "12x" is refused; so are negative numbers, a leading
// plus, and digits too many for an int.
std::optional<int> WholeNumber(std::string_view text, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > max) {
        return std::nullopt;
    }
    return value;
}

// "L3 R5": the notch points the processor uses, left and right.
ParsedValue ParseCounts(std::string_view typed, std::string_view lower) {
    const std::vector<std::string_view> words = Words(lower);
    // The order is fixed, left then right, and both counts are required. This replaces the whole
    // slot value.
    if (words.size() == 2 && words[0].starts_with('l') && words[1].starts_with('r')) {
        // The limit of 255 keeps each count inside its own byte; a larger right count would spill
        // into the left one.
        const auto left = WholeNumber(words[0].substr(1), 0xFF);
        const auto right = WholeNumber(words[1].substr(1), 0xFF);
        if (left && right) return {(*left << 8) | *right, {}, {}};
    }
    return Refused("cannot read " + Quoted(typed) + " as two counts (e.g. L3 R5, each 0..255)");
}

std::string RangeOfLadder(K kind) {
    const std::span<const LadderEntry> ladder = Ladder(kind);
    if (kind == K::kRouteLevel) return "off, 1..100";
    // Short ladders are listed in full, which says more than a range. Longer ones are sure to have
    // the two entries the step below is taken from.
    if (ladder.size() <= 8) {
        std::string list;
        for (const LadderEntry& entry : ladder) {
            list += (list.empty() ? "" : ", ") + LadderText(kind, entry.value);
        }
        return list;
    }
    const std::string span =
        LadderText(kind, ladder.front().value) + ".." + LadderText(kind, ladder.back().value);
    const double step = ladder[1].value - ladder[0].value;
    for (std::size_t i = 2; i < ladder.size(); ++i) {
        // A step such as 0.1 has no exact binary form, so equal gaps differ slightly and need a
        // margin. One truly different gap is enough to give the number of values instead of a
        // step.
        if (std::fabs(ladder[i].value - ladder[i - 1].value - step) > 1e-9) {
            return span + ", " + std::to_string(ladder.size()) + " values";
        }
    }
    if (step == 1.0) return span;
    const std::string_view unit = UnitOf(kind);
    // Only units written after a number are added to the step; others would read oddly behind it.
    const bool suffix = unit == "Hz" || unit == "dB" || unit == "dBu" || unit == "ms";
    return span + " in steps of " + Fixed(step, step < 1 ? 1 : 0) + std::string(suffix ? unit : "");
}

}  // namespace

std::string FormatValue(SettingKind kind, int slotValue) {
    const std::optional<int> part = PartOf(kind, slotValue);
    // Prints the whole slot value, not just this setting's part, so that reading it back restores
    // every bit.
    if (!part) return "raw:" + std::to_string(slotValue);
    return PartText(kind, *part);
}

std::string FormatSwitch(bool on) {
    return on ? "on" : "off";
}

// Ignores case and surrounding blanks. Other text gives nothing instead of off, so a caller can go
// on to try other readings or refuse.
std::optional<bool> ParseSwitch(std::string_view text) {
    const std::string lower = Lower(Trim(text));
    for (std::string_view yes : {"on", "yes", "true", "1"}) {
        if (lower == yes) return true;
    }
    for (std::string_view no : {"off", "no", "false", "0", "bypass", "bypassed"}) {
        if (lower == no) return false;
    }
    return std::nullopt;
}

ParsedValue ParseValue(SettingKind kind, std::string_view text, int slotValue,
                       ParseOptions options) {
    const std::string_view typed = Trim(text);
    const std::string lower = Lower(typed);
    // Handled before the kind is looked at, so a value that is no valid encoding can still be
    // restored. It replaces the whole slot, including a part that belongs to another setting.
    if (lower.starts_with("raw:")) {
        const std::optional<int> raw =
            WholeNumber(std::string_view(lower).substr(4), kMaxSlotValue);
        if (!raw) return Refused("cannot read " + Quoted(typed) + " as raw:N with N 0..65535");
        return {*raw, {}, {}};
    }
    // The typed text goes along with the lowercased one so that messages show what the user wrote.
    switch (FormOf(kind)) {
        case ValueForm::kLadder:
            return ParseLadder(kind, typed, lower, slotValue, options.snap);
        case ValueForm::kChoice:
            return ParseChoice(kind, typed, lower, slotValue, options.snap);
        case ValueForm::kCounts:
            return ParseCounts(typed, lower);
        case ValueForm::kPlain:
            if (const std::optional<int> value = WholeNumber(lower, kMaxSlotValue)) {
                return {*value, {}, {}};
            }
            return Refused("cannot read " + Quoted(typed) + " as a slot value 0..65535");
        case ValueForm::kJoint:
            break;
    }
    return Refused("cannot read " + Quoted(typed) + " as on or off");
}

// ParseChoice ends its refusals with this text, so it has to read well after a colon.
std::string RangeText(SettingKind kind) {
    switch (FormOf(kind)) {
        case ValueForm::kLadder:
            return RangeOfLadder(kind);
        case ValueForm::kChoice:
            break;
        case ValueForm::kCounts:
            return "L0..255 R0..255";
        case ValueForm::kPlain:
            return "0..65535";
        case ValueForm::kJoint:
            return "on, off";
    }
    if (kind == K::kHighPassKind || kind == K::kLowPassKind) {
        return "BW, BS or LR with 6..48 (e.g. LR24, BW12, BS18), or off, BSoff, LRoff";
    }
    if (kind == K::kHighPassSlope || kind == K::kLowPassSlope) {
        return "6dB/oct..48dB/oct in steps of 6, or off";
    }
    std::string list;
    for (const Word& word : WordsOf(kind)) {
        // Lists just the printed spelling of each word; the others are accepted but not shown.
        list += (list.empty() ? "" : ", ") + std::string(word.spellings[0]);
    }
    return list;
}

}  // namespace qv::tuning
