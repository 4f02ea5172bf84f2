/*
 * Checks, reads and formats single words and lines for the EQ text code. Letters and digits are
 * tested as ASCII by hand, so the C locale has no say in those tests. Failed number parses come
 * back as an empty optional, and CheckLineBytes gives a note for the first bad byte.
 * CheckLineBytes and DisplayWidth both walk the text with Utf8Length, whose 0 marks a sequence
 * that is not UTF-8. No state is kept between calls.
 */
#include "eq_exchange/text_scan.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "params/encodings.h"

namespace qv::eq_exchange {
namespace {

constexpr std::size_t kMaxClipLength = 40;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The line stays 0 for the caller to fill in. The column counts bytes from 1, not characters.
Note ByteAt(NoteCode code, unsigned char byte, std::size_t column) {
    return {0, code, {static_cast<double>(byte), static_cast<double>(column + 1)}, {}};
}

}  // namespace

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}

std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& c : upper) c = UpperChar(c);
    return upper;
}

std::optional<double> ParseDecimal(std::string_view word) {
    if (word.empty()) return std::nullopt;
    std::string_view digits = word;
    const bool negative = digits.front() == '-';
    // from_chars takes no leading '+', so the sign comes off here and is applied at the end. The
    // loop below refuses a second sign, as in "--5".
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    std::size_t count = 0;
    std::size_t points = 0;
    for (char c : digits) {
        if (IsDigit(c)) {
            ++count;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // "5." and ".5" pass; "." and "-" have no digit and "1.2.3" has two points.
    if (count == 0 || points > 1) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> WholeNumber(std::string_view word) {
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below cannot
    // overflow.
    constexpr std::size_t kMaxDigits = 9;
    if (word.empty() || word.size() > kMaxDigits) return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool HasDecimalComma(std::string_view word) {
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
    const std::size_t comma = word.find(',');
    // Digits must stand on both sides: "7," and ",7" are refused here, and a second comma fails in
    // the loop.
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (i != comma && !IsDigit(word[i])) return false;
    }
    return true;
}

std::optional<Note> CheckLineBytes(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            return ByteAt(NoteCode::kBinaryData, byte, at);
        }
        const std::size_t length = Utf8Length(line, at);
        if (length == 0) return ByteAt(NoteCode::kNotUtf8, byte, at);
        // Steps over the whole character, so its continuation bytes are not tested as leads.
        at += length;
    }
    return std::nullopt;
}

std::string Printed(const char* format, double value) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, value);
    // snprintf returns the length the full text would have had, or a negative value on failure.
    // The clamp keeps the read inside the buffer and turns a failure into an empty string.
    return std::string(text, static_cast<std::size_t>(std::clamp(length, 0, 63)));
}

std::string FrequencyText(double hz) {
    return Printed(FrequencyDecimals(hz) == 1 ? "%.1f" : "%.0f", hz);
}

std::string Clip(std::string_view text) {
    if (text.size() <= kMaxClipLength) return std::string(text);
    // text[cut] is the first byte dropped. With a three-byte character at bytes 39 to 41, the cut
    // moves from 40 back to 39 and the character goes whole.
    std::size_t cut = kMaxClipLength;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::size_t DisplayWidth(std::string_view text) {
    constexpr char32_t kFirstWide = 0x1100;
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = Utf8Length(text, at);
        if (length == 0) length = 1;  // a stray byte takes a column of its own
        // The shift leaves the payload bits of the lead byte: 0x0F for three bytes. E4 B8 AD gives
        // 4, then 0x138, then 0x4E2D, which is two columns wide.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        width += code >= kFirstWide ? 2 : 1;
        at += length;
    }
    return width;
}

}  // namespace qv::eq_exchange
