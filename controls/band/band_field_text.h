#pragma once

#include <string>
#include <string_view>

// The texts of the band strip's entry fields: how a value is shown and how typed text is read.
// Plain C++, independent of the user's locale: the processor's values always use a decimal
// point.

namespace qv {

// How a field shows its value.
enum BandFieldMode : int {
    kBandFieldDecimals = 0,  // `digits` decimals
    kBandFieldCut = 1,       // the field's own format, cut to `digits` characters
};

// The text of `value` in band field `field` (0 gain, 1 frequency, 2 Q). In cut mode the
// frequency is written with one decimal below 100 Hz and none from 100 Hz, the Q with six
// decimals; the text is then cut to `digits` characters and a point left at its end is dropped,
// so 1234.5 Hz shows as "1234" and Q 0.4 as "0.40".
std::string FormatBandField(int field, double value, int digits, int mode);

// The number at the start of `text`, read the way the C library's text-to-double conversion
// reads it in the "C" locale: leading blanks skipped, a sign, decimal or hexadecimal digits, an
// exponent, "INF". Text that is not a number reads as 0, and so does "NAN": a field never hands
// on a value that cannot be compared or encoded.
double ParseBandField(std::string_view text);

}  // namespace qv
