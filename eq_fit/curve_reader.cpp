/*
 * Turns the text of a frequency response into two lists of equal length, frequency and level, and
 * stops at the first line it cannot take. Run cuts the text into lines; ReadLine checks the bytes,
 * skips blank and comment lines and passes the fields to ReadHeader or ReadData. The Reader's
 * members carry the result, the line number and the chosen columns from line to line. A header can
 * set the columns only before the first data row, which otherwise fixes the default ones. A Reader
 * serves one text, since nothing resets its members.
 */
#include "eq_fit/curve_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace qv::eq_fit {
namespace {

constexpr std::size_t kQuotedLength = 40;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// A run of separators counts as one, so "100, 3.5" gives two fields and no field is empty. The
// fields are views into the line and must not outlive its text.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !IsSeparator(line[at])) ++at;
        if (at > start) fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

std::string Lower(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Quoted text of a line: at most 40 bytes, cut before a UTF-8 continuation byte.
std::string Quote(std::string_view line) {
    if (line.size() <= kQuotedLength) return std::string(line);
    std::size_t cut = kQuotedLength;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return std::string(line.substr(0, cut)) + "...";
}

// Three outcomes, because ReadLine may take a word for a header, while "nan" has to reach ReadData
// and get its own error.
enum class Parsed { kNumber, kNotFinite, kNotNumber };

// A decimal number as measurement programs write it: an optional sign, digits with an optional
// point, an optional exponent. "nan" and "inf" are read so that they can be named.
Parsed ParseNumber(std::string_view field, double& value) {
    std::string_view digits = field;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole field has to be used up: "12dB" stops at 'd' and is no number. A value too large
    // for a double also ends here.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return Parsed::kNotNumber;
    }
    return std::isfinite(value) ? Parsed::kNumber : Parsed::kNotFinite;
}

// The column of a header row that names the frequency, or the level.
std::optional<std::size_t> FrequencyColumn(const std::vector<std::string_view>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = Lower(names[i]);
        // Only "freq" matches as a prefix, as in "Frequency(Hz)". The short names must match
        // whole, or "f" would also accept "filter".
        if (name.starts_with("freq") || name == "hz" || name == "f" || name == "f(hz)") return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> LevelColumn(const std::vector<std::string_view>& names) {
    // Lower-case prefixes. The leftmost matching column wins, whatever the order of this list:
    // "frequency,raw,smoothed" gives column 1.
    static constexpr std::string_view kNames[] = {"raw",       "level",   "spl",  "db",
                                                  "magnitude", "mag",     "gain", "response",
                                                  "amplitude", "smoothed"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = Lower(names[i]);
        for (std::string_view known : kNames) {
            if (name.starts_with(known)) return i;
        }
    }
    return std::nullopt;
}

class Reader {
  public:
    CurveRead Run(std::string_view text);

  private:
    bool ReadLine(std::string_view line);
    bool ReadHeader(const std::vector<std::string_view>& fields);
    bool ReadData(std::string_view line, const std::vector<std::string_view>& fields);
    // Stamps the error with the current line and returns false, so a caller can report and stop in
    // one statement.
    bool Fail(FitCode code, std::vector<double> numbers = {}, std::string word = {}) {
        result_.error = {line_, code, std::move(numbers), std::move(word)};
        return false;
    }

    CurveRead result_;
    // Counted from 1, with blank and comment lines included; 0 stands for the whole file.
    int line_ = 0;
    // Set by a header or by the first row whose numbers parse. From then on a line that starts
    // with a word is an error, not a header.
    bool columnsKnown_ = false;
    std::size_t frequencyColumn_ = 0;
    // Without a header the first field is the frequency and the second the level.
    std::size_t levelColumn_ = 1;
};

CurveRead Reader::Run(std::string_view text) {
    if (text.size() > kMaxCurveBytes) {
        // The shift turns bytes into units of 2^20 for the note: 16 << 20 is reported as 16.
        result_.error = {0, FitCode::kFileTooLarge, {double(kMaxCurveBytes >> 20)}, {}};
        return result_;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        // A last line without '\n' makes find return npos; the minimum then takes the rest of the
        // text. The same limit two lines down keeps remove_prefix within the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++line_;
        // Points read before the bad line stay in the curve, but ok is still false, so callers
        // must test ok first.
        if (!ReadLine(line)) return result_;
    }
    line_ = 0;
    // Reached when the text held nothing but blank lines, comments or a header.
    if (result_.curve.frequency.empty()) return {false, {}, {0, FitCode::kNoData, {}, {}}};
    result_.ok = true;
    return result_;
}

bool Reader::ReadLine(std::string_view line) {
    for (std::size_t column = 0; column < line.size(); ++column) {
        const auto byte = static_cast<unsigned char>(line[column]);
        // Comment lines are checked too. Bytes from 0x80 up pass, so accented text in a comment
        // does not stop the read, whatever its encoding.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            return Fail(FitCode::kBinaryData, {double(byte), double(column + 1)});
        }
    }
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields.front().starts_with('*') || fields.front().starts_with('#')) {
        return true;
    }
    double number = 0;
    // The first line that does not start with a number names the columns.
    if (!columnsKnown_ && result_.curve.frequency.empty() &&
        ParseNumber(fields.front(), number) == Parsed::kNotNumber) {
        return ReadHeader(fields);
    }
    return ReadData(line, fields);
}

bool Reader::ReadHeader(const std::vector<std::string_view>& fields) {
    const std::optional<std::size_t> frequency = FrequencyColumn(fields);
    if (!frequency) return Fail(FitCode::kNoFrequencyColumn);
    const std::optional<std::size_t> level = LevelColumn(fields);
    if (!level) return Fail(FitCode::kNoLevelColumn);
    frequencyColumn_ = *frequency;
    levelColumn_ = *level;
    columnsKnown_ = true;
    return true;
}

bool Reader::ReadData(std::string_view line, const std::vector<std::string_view>& fields) {
    // The row must reach the farther of the two columns: frequency in column 0 and level in column
    // 2 need three fields. Fields after that are ignored.
    const std::size_t needed = std::max(frequencyColumn_, levelColumn_) + 1;
    if (fields.size() < needed) {
        return fields.size() == 1 ? Fail(FitCode::kUnreadableLine, {}, Quote(line))
                                  : Fail(FitCode::kTooFewFields, {double(needed)});
    }
    double values[2] = {0, 0};
    const std::size_t columns[2] = {frequencyColumn_, levelColumn_};
    for (int k = 0; k < 2; ++k) {
        switch (ParseNumber(fields[columns[k]], values[k])) {
            case Parsed::kNumber:
                break;
            case Parsed::kNotFinite:
                return Fail(FitCode::kNotANumber, {}, Quote(fields[columns[k]]));
            case Parsed::kNotNumber:
                return Fail(FitCode::kUnreadableLine, {}, Quote(line));
        }
    }
    columnsKnown_ = true;
    std::vector<double>& frequency = result_.curve.frequency;
    if (!(values[0] > 0)) return Fail(FitCode::kNotPositive, {values[0]});
    // Strictly rising, so a repeated frequency is refused too. Interpolation between neighbours
    // divides by the logarithm of their ratio, which would be 0 for equal ones.
    if (!frequency.empty() && !(values[0] > frequency.back())) {
        return Fail(FitCode::kNotAscending, {values[0], frequency.back()});
    }
    frequency.push_back(values[0]);
    result_.curve.level.push_back(values[1]);
    return true;
}

}  // namespace

CurveRead ReadCurve(std::string_view text) {
    return Reader().Run(text);
}

}  // namespace qv::eq_fit
