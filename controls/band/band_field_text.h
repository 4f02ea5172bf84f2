#pragma once

#include <string>

// The texts of the band strip's entry fields: how a value is shown. Plain C++, independent of
// the user's locale: the processor's values always use a decimal point. Typed text is read back
// with ReadLeadingNumber (controls/number_format.h).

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

}  // namespace qv
