/*
 * Converts between words and numbers and prepares text for messages. DecimalLength defines what a
 * number looks like, and ParseDecimal accepts a word only when that length covers all of it, so
 * strtod never gets to see an exponent or "inf".
 */
#include "tuning/text_words.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qv::tuning {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::size_t DecimalLength(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
    }
    // A sign or point alone is no number: "-." gives 0, while "5." and ".5" both give 2.
    return digits == 0 ? 0 : at;
}

std::optional<double> ParseDecimal(std::string_view text) {
    // Far more digits than any setting needs; a longer word is no value.
    constexpr std::size_t kMaxLength = 32;
    if (text.empty() || text.size() > kMaxLength || DecimalLength(text) != text.size()) {
        return std::nullopt;
    }
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

std::string Clip(std::string_view text) {
    constexpr std::size_t kMax = 60;
    if (text.size() <= kMax) return std::string(text);
    // Steps back to the start of a character: if a three-byte one begins at byte 59, the cut moves
    // from 60 to 59 and drops it whole.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string printed = text;
    // "-0.0" reads as a negative zero; a zero has no sign.
    if (printed.front() == '-' && std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) {
        printed.erase(0, 1);
    }
    return printed;
}

}  // namespace qv::tuning
