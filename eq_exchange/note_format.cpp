/*
 * Fills numbered placeholders in sentence patterns and formats a note's numbers and words for
 * them. The single-value formatters fetch through Number or Word, which answer a missing index
 * with 0 or an empty string, so they need no bounds checks of their own.
 */
#include "eq_exchange/note_format.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "eq_exchange/text_scan.h"

namespace qv::eq_exchange {

std::string Compose(std::string_view pattern, std::initializer_list<std::string> args) {
    return Compose(pattern, std::vector<std::string>(args));
}

std::string Compose(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text;
    // One pass over the pattern alone: inserted values are not scanned again, so a word from a
    // file that contains "{0}" appears unchanged. A brace that does not open a one-digit
    // placeholder is copied as text.
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '{' && at + 2 < pattern.size() && pattern[at + 1] >= '0' &&
            pattern[at + 1] <= '9' && pattern[at + 2] == '}') {
            const auto index = static_cast<std::size_t>(pattern[at + 1] - '0');
            if (index < values.size()) text += values[index];
            // Together with the loop's own step this passes the three characters of "{0}".
            at += 2;
        } else {
            text += c;
        }
    }
    return text;
}

double NoteArgs::Number(std::size_t i) const {
    return i < note_.numbers.size() ? note_.numbers[i] : 0.0;
}

std::string NoteArgs::G(std::size_t i) const {
    return Printed("%g", Number(i));
}

std::string NoteArgs::Whole(std::size_t i) const {
    return Printed("%.0f", Number(i));
}

std::string NoteArgs::Hex(std::size_t i) const {
    char text[8];
    // Clamped first, because converting a double outside the range of unsigned is undefined: 12
    // gives "0C", 300 gives "FF".
    std::snprintf(text, sizeof text, "%02X",
                  static_cast<unsigned>(std::clamp(Number(i), 0.0, 255.0)));
    return text;
}

std::string NoteArgs::Hz(std::size_t i) const {
    return FrequencyText(Number(i));
}

std::string NoteArgs::Signed1(std::size_t i) const {
    return Printed("%+.1f", Number(i));
}

std::string NoteArgs::Fixed2(std::size_t i) const {
    return Printed("%.2f", Number(i));
}

std::string NoteArgs::Word(std::size_t i) const {
    return i < note_.words.size() ? note_.words[i] : std::string();
}

int NoteArgs::Code(std::size_t i) const {
    // A code is a slot value: within 16 bits, far inside int.
    return static_cast<int>(std::clamp(Number(i), -65536.0, 65536.0));
}

std::string NoteArgs::Sections(std::string_view separator, std::string_view firstOrder) const {
    std::string text;
    // Number 0 is the first-order flag, so the Qs start at 1: {1, 0.5412} gives "Q 0.5412", the
    // separator and the first-order words, while {0, 0.5412} gives the Q alone.
    for (std::size_t i = 1; i < note_.numbers.size(); ++i) {
        if (!text.empty()) text += separator;
        text += Printed("Q %.4g", note_.numbers[i]);
    }
    if (Number(0) != 0) {
        if (!text.empty()) text += separator;
        text += firstOrder;
    }
    return text;
}

}  // namespace qv::eq_exchange
