#pragma once

// Small pieces of text handling for tuning texts and setting values beside those of
// text/plain_text.h (Trim, Words): case, plain decimal numbers, quoting.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/plain_text.h"

namespace qv::tuning {

std::string Lower(std::string_view text);  // ASCII only

// A plain decimal number: an optional sign, digits, an optional point and digits. Exponents,
// "inf", "nan" and hexadecimal are not numbers here.
std::optional<double> ParseDecimal(std::string_view text);

// The length of the decimal number that starts `text` (sign, digits, point, digits), 0 when
// there is none.
std::size_t DecimalLength(std::string_view text);

// Text as a message quotes it: at most 60 bytes, cut before a UTF-8 continuation byte and then
// marked with "...".
std::string Clip(std::string_view text);

// printf's "%.*f" of the value, without a sign on zero.
std::string Fixed(double value, int decimals);

}  // namespace qv::tuning
