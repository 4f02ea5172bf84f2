#pragma once

#include <QString>

namespace qv {

// Formats `value` with a printf-style pattern holding one floating-point conversion, such as
// "%0.0fdB" or "MainVOL:%0.0f" ("%%" prints a percent sign). The patterns come from the program,
// but a pattern with no conversion, several, or one of another type would make printf read an
// argument that was never passed; such a pattern is shown as it stands instead.
QString FormatNumber(const QString& pattern, double value);

// Reads the decimal number at the start of `text` (a decimal point, whatever the user's locale);
// text that does not start with a number (or spells "nan") gives 0, a number too large for a double
// gives +-HUGE_VAL.
double ReadLeadingNumber(const QString& text);

// True when `pattern` holds exactly one floating-point conversion and nothing else to substitute.
bool IsNumberPattern(const QString& pattern);

}  // namespace qv
