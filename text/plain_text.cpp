/*
 * Splits text at blanks and measures UTF-8 sequences. Trimmed text and words are views into the
 * caller's buffer, so that buffer must outlive them.
 */
#include "text/plain_text.h"

namespace qv {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !IsSpace(text[at])) ++at;
        // Trailing blanks leave `at` equal to `start`, so no empty word is added.
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// `at` must be below the size, since the lead byte is read unchecked.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char min = 0x80;
    unsigned char max = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 to E0 9F would encode values below U+0800, which fit in two bytes.
        if (lead == 0xE0) min = 0xA0;
        // ED A0 would begin the surrogates at U+D800.
        if (lead == 0xED) max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) min = 0x90;
        if (lead == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    // Tested before any later byte is read, so a sequence cut off by the end gives 0.
    if (at + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < min || second > max) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

}  // namespace qv
