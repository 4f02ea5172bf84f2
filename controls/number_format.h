#pragma once

#include <QString>

#include <string_view>

namespace qv {

// Formats `value` with a printf-style pattern holding one floating-point conversion, such as
// "%0.0fdB" or "MainVOL:%0.0f" ("%%" prints a percent sign). The patterns come from the program,
// but a pattern with no conversion, several, or one of another type would make printf read an
// argument that was never passed; such a pattern is shown as it stands instead.
QString FormatNumber(const QString& pattern, double value);

// Reads the number at the start of `text` the way the C library's text-to-double conversion reads
// it in the "C" locale, whatever the user's locale: leading blanks skipped, a sign, decimal or
// hexadecimal digits with a decimal point, an exponent, "INF". Text that does not start with a
// number gives 0, and so does "NAN": no caller hands on a value that cannot be compared or
// encoded. A number too large for a double gives +-HUGE_VAL.
double ReadLeadingNumber(std::string_view text);
// The same for the UTF-8 form of `text`.
double ReadLeadingNumber(const QString& text);

// True when `pattern` holds exactly one floating-point conversion and nothing else to substitute.
bool IsNumberPattern(const QString& pattern);

}  // namespace qv
