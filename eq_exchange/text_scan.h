#pragma once

// Small pieces of text handling shared by the EQ text reader, writer and report: words,
// numbers, byte checks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eq_exchange/eq_note.h"
#include "text/plain_text.h"

namespace qv::eq_exchange {

using ::qv::Trim;   // text/plain_text.h
using ::qv::Words;
bool SameWord(std::string_view a, std::string_view b);  // ASCII case-insensitive
std::string Upper(std::string_view word);

// A plain decimal number: an optional sign, digits, an optional point and digits. Exponents,
// "inf", "nan" and hexadecimal are not numbers here; a huge one is, and its range check says so.
std::optional<double> ParseDecimal(std::string_view word);
// Digits only, at most 9 of them.
std::optional<int> WholeNumber(std::string_view word);
// Whether the word is a number written with a decimal comma ("0,7").
bool HasDecimalComma(std::string_view word);

// What is wrong with the bytes of one line (without its line end), or nothing: a control byte
// (binary data) or a byte sequence that is not UTF-8. The note has no line yet.
std::optional<Note> CheckLineBytes(std::string_view line);

// One number through printf's `format` (which holds one double conversion).
std::string Printed(const char* format, double value);
// A frequency in hertz as the processor shows it: one decimal below 100 Hz, whole hertz above.
std::string FrequencyText(double hz);

// Text of a file as a note quotes it: at most 40 bytes, cut at a UTF-8 character boundary and
// then marked with "...".
std::string Clip(std::string_view text);

// How many columns the text takes in a fixed-pitch font: two for a wide character (CJK and
// full-width forms, from U+1100 on), one for any other.
std::size_t DisplayWidth(std::string_view text);

}  // namespace qv::eq_exchange
