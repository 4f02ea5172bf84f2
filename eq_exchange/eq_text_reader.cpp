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

constexpr std::string_view kMeasurementTitle = "Filter Settings file";

struct TypeWord {
    std::string_view word;
    FilterKind kind;
};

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

// Types of the format that this processor has no filter for.
struct OtherType {
    std::string_view word;
    std::string_view name;
};
constexpr std::array<OtherType, 3> kOtherTypes{{
    {"BP", "band-pass"},
    {"NO", "notch"},
    {"AP", "all-pass"},
}};

// Lines of the parametric format other than filters and the preamp: read, reported, not applied.
struct OtherLine {
    std::string_view keyword;
    std::string_view note;
};
constexpr std::array<OtherLine, 14> kOtherLines{{
    {"Delay", "a delay; this processor's outputs have none"},
    {"Convolution", "a convolution; this processor has none"},
    {"Channel", "a channel selection; every filter of the file goes to this output"},
    {"Copy", "a channel copy; this processor has none"},
    {"Device", "a device selection; not applicable"},
    {"Include", "an included file; it is not read"},
    {"GraphicEQ", "a graphic equaliser curve; this processor takes parametric bands only"},
    {"Eval", "an expression; not evaluated"},
    {"If", "a condition; not evaluated, the filters are read as they stand"},
    {"ElseIf", "a condition; not evaluated, the filters are read as they stand"},
    {"Else", "a condition; not evaluated, the filters are read as they stand"},
    {"EndIf", "the end of a condition"},
    {"Stage", "a processing stage selection; not applicable"},
    {"LoudnessCorrection", "a loudness correction; this processor has none"},
}};

std::string Number(double value) {
    return Printed("%g", value);
}

// Q of a band `octaves` wide (between its -3 dB points of the analogue prototype):
// Q = 2^(N/2) / (2^N - 1).
double QOfOctaves(double octaves) {
    const double ratio = std::exp2(octaves);
    return std::sqrt(ratio) / (ratio - 1.0);
}

struct Fields {
    std::optional<double> frequency;
    std::optional<double> gainDb;
    std::optional<double> q;
    std::optional<double> octaves;
};

// Reads the value after a keyword (and its unit); an error message when it is missing or wrong.
class FieldReader {
  public:
    FieldReader(const std::vector<std::string_view>& words, std::size_t at)
        : words_(words), at_(at) {}

    bool Done() const { return at_ >= words_.size(); }
    std::string_view Next() { return words_[at_++]; }

    std::optional<std::string> Value(std::string_view name, double& value) {
        if (Done()) return std::string(name) + " has no value";
        const std::string_view word = Next();
        if (HasDecimalComma(word)) {
            std::string point(word);
            point[point.find(',')] = '.';
            return std::string(name) + " " + Quote(word) + " has a decimal comma; write " + point;
        }
        const std::optional<double> number = ParseDecimal(word);
        if (!number) return std::string(name) + " needs a number, not " + Quote(word);
        value = *number;
        return std::nullopt;
    }

    // The unit after a value: one of `units` (scaled by the factor with it).
    std::optional<std::string> Unit(
        std::string_view name, double value,
        std::initializer_list<std::pair<std::string_view, double>> units, double& scaled) {
        const std::string expected(units.begin()->first);
        if (!Done()) {
            const std::string_view word = words_[at_];
            for (const auto& [unit, factor] : units) {
                if (SameWord(word, unit)) {
                    ++at_;
                    scaled = value * factor;
                    return std::nullopt;
                }
            }
        }
        return std::string(name) + " " + Number(value) + " needs its unit, " + expected;
    }

  private:
    const std::vector<std::string_view>& words_;
    std::size_t at_;
};

std::optional<std::string> InRange(std::string_view what, double value, double min, double max,
                                   const std::string& unit) {
    if (value >= min && value <= max) return std::nullopt;
    return std::string(what) + " " + Number(value) + unit + " is outside " + Number(min) + unit +
           " .. " + Number(max) + unit;
}

std::optional<std::string> ReadFields(const std::vector<std::string_view>& words, std::size_t from,
                                      Fields& fields) {
    FieldReader reader(words, from);
    while (!reader.Done()) {
        const std::string_view word = reader.Next();
        double value = 0;
        std::optional<std::string> error;
        if (SameWord(word, "Fc")) {
            if (fields.frequency) return "Fc is given twice";
            double hz = 0;
            if ((error = reader.Value("Fc", value)) ||
                (error = reader.Unit("Fc", value, {{"Hz", 1.0}, {"kHz", 1000.0}}, hz))) {
                return error;
            }
            if (!(hz >= kMinFrequency && hz < kMaxFrequency)) {
                return "Fc " + Number(hz) + " Hz is outside " + Number(kMinFrequency) +
                       " Hz .. 24 kHz";
            }
            fields.frequency = hz;
        } else if (SameWord(word, "Gain")) {
            if (fields.gainDb) return "Gain is given twice";
            double db = 0;
            if ((error = reader.Value("Gain", value)) ||
                (error = reader.Unit("Gain", value, {{"dB", 1.0}}, db)) ||
                (error = InRange("Gain", db, -kMaxAbsGainDb, kMaxAbsGainDb, " dB"))) {
                return error;
            }
            fields.gainDb = db;
        } else if (SameWord(word, "Q")) {
            if (fields.q) return "Q is given twice";
            if ((error = reader.Value("Q", value)) ||
                (error = InRange("Q", value, kMinQ, kMaxQ, ""))) {
                return error;
            }
            fields.q = value;
        } else if (SameWord(word, "BW")) {
            if (fields.octaves) return "BW Oct is given twice";
            if (reader.Done() || !SameWord(reader.Next(), "Oct")) return "BW needs Oct and a value";
            if ((error = reader.Value("BW Oct", value)) ||
                (error = InRange("BW Oct", value, kMinOctaves, kMaxOctaves, ""))) {
                return error;
            }
            fields.octaves = value;
        } else {
            return "unexpected " + Quote(word) + " (a filter takes Fc, Gain, Q or BW Oct)";
        }
    }
    if (fields.q && fields.octaves) return "gives both Q and BW Oct";
    return std::nullopt;
}

// "6", "6dB" or "12dB": the slope of a fixed-slope shelf.
bool IsSlope(std::string_view word) {
    if (word.size() > 2 && SameWord(word.substr(word.size() - 2), "dB")) word.remove_suffix(2);
    return ParseDecimal(word).has_value();
}

const TypeWord* FindType(std::string_view word) {
    for (const TypeWord& type : kTypes) {
        if (SameWord(word, type.word)) return &type;
    }
    return nullptr;
}

class Reader {
  public:
    ReadResult Run(std::string_view text);

  private:
    // Each returns false after setting the error.
    bool ReadLine(int line, std::string_view text);
    bool ReadFilter(int line, std::string_view numberText, std::string_view rest);
    bool ReadPreamp(int line, std::string_view rest);
    void ReadComment(int line, std::string_view text);
    bool Fail(int line, std::string text) {
        error_ = {line, std::move(text)};
        return false;
    }

    ParsedEq eq_;
    Note error_;
    bool started_ = false;  // a line other than blanks and comments was seen
    bool inHeader_ = false;
    std::map<int, int> numbers_;  // filter number -> line
};

// "Filter", "Filter 3" or "Filter  12" before the colon: the number's text, or nothing.
std::optional<std::string_view> FilterNumberText(std::string_view keyword) {
    constexpr std::string_view kFilter = "Filter";
    if (keyword.size() < kFilter.size() || !SameWord(keyword.substr(0, kFilter.size()), kFilter)) {
        return std::nullopt;
    }
    const std::string_view rest = keyword.substr(kFilter.size());
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
    return Trim(rest);
}

ReadResult Reader::Run(std::string_view text) {
    ReadResult result;
    if (text.size() > kMaxTextBytes) {
        result.error = {0, "the file is larger than 1 MiB; an EQ file is a few kilobytes"};
        return result;
    }
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        result.error = {1, "the file is UTF-16 text; save it as UTF-8"};
        return result;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view content = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (++line > kMaxTextLines) {
            result.error = {line, "the file has more than " + std::to_string(kMaxTextLines) +
                                      " lines; an EQ file is much shorter"};
            return result;
        }
        if (content.ends_with('\r')) content.remove_suffix(1);
        if (const std::optional<std::string> bad = CheckLineBytes(content)) {
            result.error = {line, *bad};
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
    const std::string_view keyword =
        Trim(text.substr(0, colon == std::string_view::npos ? 0 : colon));
    const std::optional<std::string_view> number = FilterNumberText(keyword);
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
        return Fail(line, "not a line of an EQ file: " + Quote(text));
    }
    const std::string_view rest = Trim(text.substr(colon + 1));
    if (number) return ReadFilter(line, *number, rest);
    if (SameWord(keyword, "Preamp")) return ReadPreamp(line, rest);
    for (const OtherLine& other : kOtherLines) {
        if (SameWord(keyword, other.keyword)) {
            eq_.notApplied.push_back(
                {line, std::string(other.keyword) + ": " + std::string(other.note)});
            return true;
        }
    }
    return Fail(line, "unknown line " + Quote(text));
}

bool Reader::ReadPreamp(int line, std::string_view rest) {
    const std::vector<std::string_view> words = Words(rest);
    FieldReader reader(words, 0);
    double value = 0;
    double db = 0;
    std::optional<std::string> error = reader.Value("Preamp", value);
    if (!error) error = reader.Unit("Preamp", value, {{"dB", 1.0}}, db);
    if (!error) error = InRange("Preamp", db, -kMaxAbsGainDb, kMaxAbsGainDb, " dB");
    if (!error && !reader.Done()) error = "unexpected " + Quote(reader.Next()) + " after Preamp";
    if (error) return Fail(line, *error);
    eq_.notApplied.push_back(
        {line, "Preamp " + Number(db) + " dB: this processor has no preamp; not applied"});
    return true;
}

bool Reader::ReadFilter(int line, std::string_view numberText, std::string_view rest) {
    RequestedFilter filter;
    filter.line = line;
    if (!numberText.empty()) {
        const std::optional<int> number = WholeNumber(numberText);
        if (!number || *number < 1 || *number > kMaxFilterNumber) {
            return Fail(line, "the filter number " + Quote(numberText) +
                                  " is not a whole number from 1 to " +
                                  std::to_string(kMaxFilterNumber));
        }
        filter.number = *number;
        const auto [earlier, fresh] = numbers_.emplace(filter.number, line);
        if (!fresh) {
            return Fail(line, "filter " + std::to_string(filter.number) + " appears twice (lines " +
                                  std::to_string(earlier->second) + " and " + std::to_string(line) +
                                  ")");
        }
    }
    const std::vector<std::string_view> words = Words(rest);
    if (words.empty() || !(SameWord(words[0], "ON") || SameWord(words[0], "OFF"))) {
        return Fail(line, "a filter line starts with ON or OFF");
    }
    if (words.size() < 2) return Fail(line, "the filter has no type");
    const std::string_view typeWord = words[1];
    if (SameWord(words[0], "OFF")) {
        eq_.skipped.push_back({line, "switched off"});
        return true;
    }
    if (SameWord(typeWord, "None")) {
        eq_.skipped.push_back({line, "unused"});
        return true;
    }
    const TypeWord* type = FindType(typeWord);
    if (type == nullptr) {
        for (const OtherType& other : kOtherTypes) {
            if (SameWord(typeWord, other.word)) {
                eq_.notApplied.push_back({line, std::string(other.word) + ": a " +
                                                    std::string(other.name) +
                                                    " filter; this processor has none"});
                return true;
            }
        }
        return Fail(line, "unknown filter type " + Quote(typeWord));
    }
    filter.kind = type->kind;
    filter.type = Upper(typeWord);
    // A shelf type followed by a slope ("LS 6dB", "HS 12 dB") is a fixed-slope shelf.
    if ((filter.kind == FilterKind::kLowShelf || filter.kind == FilterKind::kHighShelf) &&
        words.size() > 2 && IsSlope(words[2])) {
        eq_.notApplied.push_back(
            {line, filter.type + " " + std::string(words[2]) +
                       ": a shelf of fixed slope; this processor's shelves take a Q"});
        return true;
    }
    Fields fields;
    if (const std::optional<std::string> error = ReadFields(words, 2, fields)) {
        return Fail(line, *error);
    }
    if (!fields.frequency) return Fail(line, "the filter has no Fc");
    filter.frequency = *fields.frequency;
    filter.qGiven = fields.q || fields.octaves;
    if (fields.q) filter.q = *fields.q;
    if (fields.octaves) filter.q = QOfOctaves(*fields.octaves);
    if (IsBandKind(filter.kind)) {
        if (!fields.gainDb) return Fail(line, "the " + filter.type + " filter has no Gain");
        filter.gainDb = *fields.gainDb;
        if (filter.kind == FilterKind::kPeaking && !filter.qGiven) {
            return Fail(line, "the peaking filter has no Q (nor BW Oct)");
        }
        if (!filter.qGiven) filter.q = kDefaultShelfQ;
    } else {
        if (fields.gainDb && *fields.gainDb != 0) {
            eq_.notApplied.push_back(
                {line, "the gain of a " + filter.type + " filter has no meaning; not applied"});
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
