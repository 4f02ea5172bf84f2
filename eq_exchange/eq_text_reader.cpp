/*
 * Turns the text of an EQ file into a list of requested filters, with separate notes for lines
 * that are skipped or cannot be applied. ReadEqText runs a one-use Reader, which splits the text
 * into lines and sends each to the comment, header, filter or preamp path. Filter and preamp lines
 * are split into words, which a FieldReader consumes from left to right with checks on number,
 * unit and range. The first line that cannot be read ends the whole reading with one note, and the
 * filters gathered so far are not handed out.
 */
#include "eq_exchange/eq_text_reader.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "eq_exchange/text_scan.h"

namespace qv::eq_exchange {
namespace {

// Limits of the numbers a line may hold. Frequencies stop below half the processor's sample
// rate of 48 kHz, where no filter of it can be designed; the rest are generous bounds that only
// keep nonsense out (a gain or Q beyond them is no filter a tool computes).
constexpr double kMinFrequency = 1.0;
constexpr double kMaxFrequency = 24000.0;
constexpr double kMaxAbsGainDb = 60.0;
constexpr double kMinQ = 0.01;
constexpr double kMaxQ = 1000.0;
constexpr double kMinOctaves = 0.01;
constexpr double kMaxOctaves = 10.0;
constexpr int kMaxFilterNumber = 100000;

// Compared with the whole trimmed line, and only for the first line that is neither blank nor a
// comment; further down the same text is an ordinary line.
constexpr std::string_view kMeasurementTitle = "Filter Settings file";

struct TypeWord {
    std::string_view word;
    FilterKind kind;
};

// Several spellings share a kind, so later decisions go by the kind, while the filter keeps the
// spelling of the file in upper case for its notes.
constexpr std::array<TypeWord, 10> kTypes{{
    {"PK", FilterKind::kPeaking},
    {"PEQ", FilterKind::kPeaking},
    {"LS", FilterKind::kLowShelf},
    {"LSC", FilterKind::kLowShelf},
    {"HS", FilterKind::kHighShelf},
    {"HSC", FilterKind::kHighShelf},
    {"HP", FilterKind::kHighPass},
    {"HPQ", FilterKind::kHighPass},
    {"LP", FilterKind::kLowPass},
    {"LPQ", FilterKind::kLowPass},
}};

// Types of the format that this processor has no filter for, and what they are.
struct OtherType {
    std::string_view word;
    NoteCode code;
};
// Searched only after kTypes has no match. A hit leaves a note and the reading goes on, whereas a
// type in neither table fails the file.
constexpr std::array<OtherType, 3> kOtherTypes{{
    {"BP", NoteCode::kBandPassType},
    {"NO", NoteCode::kNotchType},
    {"AP", NoteCode::kAllPassType},
}};

// Lines of the parametric format other than filters and the preamp: read, reported, not applied.
struct OtherLine {
    std::string_view keyword;
    NoteCode code;
};
// The rest of such a line is not looked at, and the line changes no state: filters after a Channel
// or If line are read like those before it.
constexpr std::array<OtherLine, 14> kOtherLines{{
    {"Delay", NoteCode::kDelayLine},
    {"Convolution", NoteCode::kConvolutionLine},
    {"Channel", NoteCode::kChannelLine},
    {"Copy", NoteCode::kCopyLine},
    {"Device", NoteCode::kDeviceLine},
    {"Include", NoteCode::kIncludeLine},
    {"GraphicEQ", NoteCode::kGraphicEqLine},
    {"Eval", NoteCode::kExpressionLine},
    {"If", NoteCode::kConditionLine},
    {"ElseIf", NoteCode::kConditionLine},
    {"Else", NoteCode::kConditionLine},
    {"EndIf", NoteCode::kConditionEndLine},
    {"Stage", NoteCode::kStageLine},
    {"LoudnessCorrection", NoteCode::kLoudnessLine},
}};

// A note without a line yet (Fail gives it one).
Note Says(NoteCode code, std::vector<double> numbers = {}, std::vector<std::string> words = {}) {
    return {0, code, std::move(numbers), std::move(words)};
}

// Q of a band `octaves` wide (between its -3 dB points of the analogue prototype):
// Q = 2^(N/2) / (2^N - 1).
double QOfOctaves(double octaves) {
    // One octave gives 1.414 / (2 - 1) = 1.414, two octaves give 2 / (4 - 1) = 0.667. The width
    // must be above zero or the divisor vanishes; ReadFields has already refused anything below
    // kMinOctaves.
    const double ratio = std::exp2(octaves);
    return std::sqrt(ratio) / (ratio - 1.0);
}

// An empty field means the line did not give it. That is how a repeated keyword is noticed, and
// how an explicit gain of 0 dB differs from a missing one.
struct Fields {
    std::optional<double> frequency;
    std::optional<double> gainDb;
    std::optional<double> q;
    std::optional<double> octaves;
};

// Reads the value after a keyword (and its unit); what is wrong when it is missing or wrong.
class FieldReader {
  public:
    // Keeps a reference to the word list, so the list must outlive the reader. `at` is the first
    // word to read: 2 for a filter line, past ON and the type.
    FieldReader(const std::vector<std::string_view>& words, std::size_t at)
        : words_(words), at_(at) {}

    bool Done() const { return at_ >= words_.size(); }
    // Has no bounds check of its own, so callers must have seen Done() return false first.
    std::string_view Next() { return words_[at_++]; }

    // Returns nothing on success and a note on failure; `value` is written only on success. A
    // missing word, a decimal comma and a word that is no number each get their own code.
    std::optional<Note> Value(std::string_view name, double& value) {
        if (Done()) return Says(NoteCode::kNoValue, {}, {std::string(name)});
        const std::string_view word = Next();
        // Tested before parsing so that the user gets a usable hint: for "-3,5" the note carries
        // both that text and "-3.5".
        if (HasDecimalComma(word)) {
            std::string point(word);
            point[point.find(',')] = '.';
            return Says(NoteCode::kDecimalComma, {}, {std::string(name), Clip(word), point});
        }
        const std::optional<double> number = ParseDecimal(word);
        if (!number) return Says(NoteCode::kNotANumber, {}, {std::string(name), Clip(word)});
        value = *number;
        return std::nullopt;
    }

    // The unit after a value: one of `units` (scaled by the factor with it).
    std::optional<Note> Unit(std::string_view name, double value,
                             std::initializer_list<std::pair<std::string_view, double>> units,
                             double& scaled) {
        // The first unit of the list is the one named in the message, so the list must not be
        // empty and its order matters: "Hz" comes before "kHz" for a frequency.
        const std::string expected(units.begin()->first);
        if (!Done()) {
            const std::string_view word = words_[at_];
            for (const auto& [unit, factor] : units) {
                if (SameWord(word, unit)) {
                    // The word is consumed only when it is a known unit. With "0.5 kHz" the factor
                    // 1000 makes `scaled` 500.
                    ++at_;
                    scaled = value * factor;
                    return std::nullopt;
                }
            }
        }
        return Says(NoteCode::kNoUnit, {value}, {std::string(name), expected});
    }

  private:
    const std::vector<std::string_view>& words_;
    std::size_t at_;
};

// `unit` is as the message writes it after a number: " dB", or nothing.
std::optional<Note> InRange(std::string_view what, double value, double min, double max,
                            const std::string& unit) {
    // Both ends are allowed: a gain of exactly 60 dB passes, 60.1 does not. A value that is not a
    // number fails both comparisons and is reported too.
    if (value >= min && value <= max) return std::nullopt;
    return Says(NoteCode::kOutOfRange, {value, min, max}, {std::string(what), unit});
}

Note Twice(std::string_view keyword) {
    return Says(NoteCode::kGivenTwice, {}, {std::string(keyword)});
}

// Reads keyword and value pairs in whatever order they come, until the words run out. It does not
// ask which fields the filter type needs; ReadFilter does that afterwards.
std::optional<Note> ReadFields(const std::vector<std::string_view>& words, std::size_t from,
                               Fields& fields) {
    FieldReader reader(words, from);
    while (!reader.Done()) {
        const std::string_view word = reader.Next();
        double value = 0;
        std::optional<Note> error;
        if (SameWord(word, "Fc")) {
            if (fields.frequency) return Twice("Fc");
            double hz = 0;
            // The order in this chain matters: the unit follows the value in the line, and the
            // first note ends the chain, so a later step never works on a value that was not read.
            if ((error = reader.Value("Fc", value)) ||
                (error = reader.Unit("Fc", value, {{"Hz", 1.0}, {"kHz", 1000.0}}, hz))) {
                return error;
            }
            // Checked after scaling, so "24 kHz" and "24000 Hz" are refused alike. Unlike InRange,
            // the upper limit itself is excluded.
            if (!(hz >= kMinFrequency && hz < kMaxFrequency)) {
                return Says(NoteCode::kFrequencyOutOfRange, {hz, kMinFrequency});
            }
            fields.frequency = hz;
        } else if (SameWord(word, "Gain")) {
            if (fields.gainDb) return Twice("Gain");
            double db = 0;
            if ((error = reader.Value("Gain", value)) ||
                (error = reader.Unit("Gain", value, {{"dB", 1.0}}, db)) ||
                (error = InRange("Gain", db, -kMaxAbsGainDb, kMaxAbsGainDb, " dB"))) {
                return error;
            }
            fields.gainDb = db;
        } else if (SameWord(word, "Q")) {
            if (fields.q) return Twice("Q");
            if ((error = reader.Value("Q", value)) ||
                (error = InRange("Q", value, kMinQ, kMaxQ, ""))) {
                return error;
            }
            fields.q = value;
        } else if (SameWord(word, "BW")) {
            if (fields.octaves) return Twice("BW Oct");
            // The keyword is two words, as in "BW Oct 1.5". Done() has to be asked first, because
            // Next() would read past the end of a line that stops at "BW".
            if (reader.Done() || !SameWord(reader.Next(), "Oct")) {
                return Says(NoteCode::kBandwidthWithoutOct);
            }
            if ((error = reader.Value("BW Oct", value)) ||
                (error = InRange("BW Oct", value, kMinOctaves, kMaxOctaves, ""))) {
                return error;
            }
            fields.octaves = value;
        } else {
            return Says(NoteCode::kUnexpectedWord, {}, {Clip(word)});
        }
    }
    // Only decided after the loop, since either of the two may come first. Callers can rely on at
    // most one of them being set.
    if (fields.q && fields.octaves) return Says(NoteCode::kQAndBandwidth);
    return std::nullopt;
}

// "6", "6dB" or "12dB": the slope of a fixed-slope shelf.
bool IsSlope(std::string_view word) {
    // The suffix is cut only when something stands before it, so a lone "dB" stays whole and does
    // not parse as a number.
    if (word.size() > 2 && SameWord(word.substr(word.size() - 2), "dB")) word.remove_suffix(2);
    return ParseDecimal(word).has_value();
}

const TypeWord* FindType(std::string_view word) {
    for (const TypeWord& type : kTypes) {
        if (SameWord(word, type.word)) return &type;
    }
    return nullptr;
}

// Good for one run: the header state, the filter numbers and the gathered lists are never reset,
// and a successful run moves the lists out.
class Reader {
  public:
    ReadResult Run(std::string_view text);

  private:
    // Each returns false after setting the error.
    bool ReadLine(int line, std::string_view text);
    bool ReadFilter(int line, std::string_view numberText, std::string_view rest);
    bool ReadPreamp(int line, std::string_view rest);
    void ReadComment(int line, std::string_view text);
    bool Fail(int line, Note note) {
        error_ = std::move(note);
        error_.line = line;
        return false;
    }

    ParsedEq eq_;
    Note error_;
    bool started_ = false;  // a line other than blanks and comments was seen
    bool inHeader_ = false;
    // Also holds filters that are switched off or unused, so their numbers cannot be used again.
    std::map<int, int> numbers_;  // filter number -> line
};

// "Filter", "Filter 3" or "Filter  12" before the colon: the number's text, or nothing.
std::optional<std::string_view> FilterNumberText(std::string_view keyword) {
    // An empty result and no result differ: "Filter" gives an empty number text and is still a
    // filter line, while "Filters" or "Filter3" gives nothing, because a blank must follow the
    // word.
    constexpr std::string_view kFilter = "Filter";
    if (keyword.size() < kFilter.size() || !SameWord(keyword.substr(0, kFilter.size()), kFilter)) {
        return std::nullopt;
    }
    const std::string_view rest = keyword.substr(kFilter.size());
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
    return Trim(rest);
}

// The size and encoding checks come before the text is split, so an oversized or UTF-16 file is
// refused without looking at its lines.
ReadResult Reader::Run(std::string_view text) {
    ReadResult result;
    if (text.size() > kMaxTextBytes) {
        result.error = Says(NoteCode::kFileTooLarge);
        return result;
    }
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        result.error = {1, NoteCode::kUtf16, {}, {}};
        return result;
    }
    // Removed before the first line is cut off, or the mark would stick to that line and its title
    // or keyword would not match.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view content = text.substr(0, end);
        // A last line without a line break takes the rest of the text. A break at the very end
        // starts no further line, so "a\nb\n" counts as two.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (++line > kMaxTextLines) {
            result.error = {line, NoteCode::kTooManyLines, {kMaxTextLines}, {}};
            return result;
        }
        // Lines may end in CR LF. The CR goes before the byte check, so that check sees only the
        // content of the line.
        if (content.ends_with('\r')) content.remove_suffix(1);
        if (std::optional<Note> bad = CheckLineBytes(content)) {
            result.error = std::move(*bad);
            result.error.line = line;
            return result;
        }
        if (!ReadLine(line, Trim(content))) {
            result.error = error_;
            return result;
        }
    }
    result.ok = true;
    result.eq = std::move(eq_);
    return result;
}

// Returns true for every line the reading can go on from, including those merely noted. The order
// of the tests matters: comments are taken first, so they neither end the search for the title nor
// count as header lines.
bool Reader::ReadLine(int line, std::string_view text) {
    if (text.empty()) return true;
    if (text.front() == '#' || text.front() == ';') {
        ReadComment(line, text.substr(1));
        return true;
    }
    if (!started_) {
        started_ = true;
        if (SameWord(text, kMeasurementTitle)) {
            eq_.format = TextFormat::kMeasurement;
            inHeader_ = true;
            ++eq_.headerLines;
            return true;
        }
    }
    const std::size_t colon = text.find(':');
    // Without a colon the keyword is empty and so matches no name. That is why `colon + 1` further
    // down is used only when there is a colon.
    const std::string_view keyword =
        Trim(text.substr(0, colon == std::string_view::npos ? 0 : colon));
    const std::optional<std::string_view> number = FilterNumberText(keyword);
    // While the header lasts, nothing is refused or noted: even a Preamp line is just counted.
    // After the first filter line the strict rules apply, and an unknown line fails the file.
    if (inHeader_) {
        // The header runs up to the first filter line; of it only the equaliser's name counts.
        if (!number || colon == std::string_view::npos) {
            ++eq_.headerLines;
            if (SameWord(keyword, "Equaliser") || SameWord(keyword, "Equalizer")) {
                eq_.equaliser = std::string(Trim(text.substr(colon + 1)));
            }
            return true;
        }
        inHeader_ = false;
    }
    if (colon == std::string_view::npos) {
        return Fail(line, Says(NoteCode::kNotALine, {}, {Clip(text)}));
    }
    const std::string_view rest = Trim(text.substr(colon + 1));
    if (number) return ReadFilter(line, *number, rest);
    if (SameWord(keyword, "Preamp")) return ReadPreamp(line, rest);
    for (const OtherLine& other : kOtherLines) {
        if (SameWord(keyword, other.keyword)) {
            eq_.notApplied.push_back({line, other.code, {}, {std::string(other.keyword)}});
            return true;
        }
    }
    return Fail(line, Says(NoteCode::kUnknownLine, {}, {Clip(text)}));
}

// Accepts one value in dB and nothing after it. The preamp becomes a note with its figure, not a
// filter, but a malformed one still fails the file.
bool Reader::ReadPreamp(int line, std::string_view rest) {
    const std::vector<std::string_view> words = Words(rest);
    FieldReader reader(words, 0);
    double value = 0;
    double db = 0;
    std::optional<Note> error = reader.Value("Preamp", value);
    if (!error) error = reader.Unit("Preamp", value, {{"dB", 1.0}}, db);
    if (!error) error = InRange("Preamp", db, -kMaxAbsGainDb, kMaxAbsGainDb, " dB");
    if (!error && !reader.Done()) {
        error = Says(NoteCode::kUnexpectedAfterPreamp, {}, {Clip(reader.Next())});
    }
    if (error) return Fail(line, std::move(*error));
    eq_.notApplied.push_back({line, NoteCode::kPreamp, {db}, {}});
    return true;
}

// Checks run from the number through the switch and the type to the fields, and each may end the
// line early. Only a filter that passes them all is added to eq_.filters.
bool Reader::ReadFilter(int line, std::string_view numberText, std::string_view rest) {
    RequestedFilter filter;
    filter.line = line;
    if (!numberText.empty()) {
        const std::optional<int> number = WholeNumber(numberText);
        if (!number || *number < 1 || *number > kMaxFilterNumber) {
            return Fail(line,
                        Says(NoteCode::kBadFilterNumber, {kMaxFilterNumber}, {Clip(numberText)}));
        }
        filter.number = *number;
        const auto [earlier, fresh] = numbers_.emplace(filter.number, line);
        if (!fresh) {
            return Fail(line, Says(NoteCode::kFilterTwice, {static_cast<double>(filter.number),
                                                            static_cast<double>(earlier->second),
                                                            static_cast<double>(line)}));
        }
    }
    const std::vector<std::string_view> words = Words(rest);
    if (words.empty() || !(SameWord(words[0], "ON") || SameWord(words[0], "OFF"))) {
        return Fail(line, Says(NoteCode::kNoOnOff));
    }
    if (words.size() < 2) return Fail(line, Says(NoteCode::kNoType));
    const std::string_view typeWord = words[1];
    // Tested before the type is looked up, so a switched-off filter may have an unknown type or
    // incomplete fields. It still needs some word in the type's place.
    if (SameWord(words[0], "OFF")) {
        eq_.skipped.push_back({line, NoteCode::kSwitchedOff, {}, {}});
        return true;
    }
    if (SameWord(typeWord, "None")) {
        eq_.skipped.push_back({line, NoteCode::kUnused, {}, {}});
        return true;
    }
    const TypeWord* type = FindType(typeWord);
    if (type == nullptr) {
        for (const OtherType& other : kOtherTypes) {
            if (SameWord(typeWord, other.word)) {
                eq_.notApplied.push_back({line, other.code, {}, {std::string(other.word)}});
                return true;
            }
        }
        return Fail(line, Says(NoteCode::kUnknownType, {}, {Clip(typeWord)}));
    }
    filter.kind = type->kind;
    filter.type = Upper(typeWord);
    // A shelf type followed by a slope ("LS 6dB", "HS 12 dB") is a fixed-slope shelf.
    if ((filter.kind == FilterKind::kLowShelf || filter.kind == FilterKind::kHighShelf) &&
        words.size() > 2 && IsSlope(words[2])) {
        // Must come before ReadFields, which would refuse the slope as an unexpected word. In "LS
        // 6dB Fc 100 Hz" the third word is a slope; in "LS Fc 100 Hz" it is "Fc", and the shelf is
        // read normally.
        eq_.notApplied.push_back(
            {line, NoteCode::kFixedSlopeShelf, {}, {filter.type, std::string(words[2])}});
        return true;
    }
    Fields fields;
    if (std::optional<Note> error = ReadFields(words, 2, fields)) {
        return Fail(line, std::move(*error));
    }
    if (!fields.frequency) return Fail(line, Says(NoteCode::kNoFc));
    filter.frequency = *fields.frequency;
    // Recorded before defaults are filled in, so later code can tell a Q from the file, or one
    // derived from a bandwidth, from a default.
    filter.qGiven = fields.q || fields.octaves;
    if (fields.q) filter.q = *fields.q;
    if (fields.octaves) filter.q = QOfOctaves(*fields.octaves);
    if (IsBandKind(filter.kind)) {
        // A band filter must state its gain, and 0 dB is accepted. A peaking filter must also
        // state its width; a shelf without one gets kDefaultShelfQ.
        if (!fields.gainDb) return Fail(line, Says(NoteCode::kNoGain, {}, {filter.type}));
        filter.gainDb = *fields.gainDb;
        if (filter.kind == FilterKind::kPeaking && !filter.qGiven) {
            return Fail(line, Says(NoteCode::kPeakingWithoutQ));
        }
        if (!filter.qGiven) filter.q = kDefaultShelfQ;
    } else {
        // The note concerns the gain alone: the pass filter itself is still added below. A gain of
        // 0 changes nothing and is passed over in silence.
        if (fields.gainDb && *fields.gainDb != 0) {
            eq_.notApplied.push_back({line, NoteCode::kPassGain, {}, {filter.type}});
        }
        if (!filter.qGiven) filter.q = kDefaultPassQ;
    }
    eq_.filters.push_back(std::move(filter));
    return true;
}

// "# HP1 Fc 80.1 Hz ...": a first-order crossover section the export could only write as a
// comment. Any other comment is just a comment.
void Reader::ReadComment(int line, std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    // "# HP1 Fc 80.1 Hz" yields exactly the four words needed, and further words are ignored.
    // Whatever does not fit returns quietly, since a comment must never fail the file.
    if (words.size() < 4 || !SameWord(words[1], "Fc")) return;
    RequestedFilter filter;
    if (SameWord(words[0], "HP1")) {
        filter.kind = FilterKind::kHighPass1;
    } else if (SameWord(words[0], "LP1")) {
        filter.kind = FilterKind::kLowPass1;
    } else {
        return;
    }
    const std::optional<double> hz = ParseDecimal(words[2]);
    // Holds to the same limits as the Fc of a filter line, but takes only Hz, not kHz.
    if (!hz || !SameWord(words[3], "Hz") || !(*hz >= kMinFrequency && *hz < kMaxFrequency)) {
        return;
    }
    filter.line = line;
    filter.type = Upper(words[0]);
    filter.frequency = *hz;
    eq_.filters.push_back(std::move(filter));
}

}  // namespace

ReadResult ReadEqText(std::string_view text) {
    return Reader().Run(text);
}

}  // namespace qv::eq_exchange
