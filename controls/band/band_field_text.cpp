#include "controls/band/band_field_text.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <charconv>
#include <cmath>

namespace qv {

namespace {

std::string Fixed(double value, int decimals) {
    std::array<char, 400> buffer{};  // the widest double in fixed notation with 6 decimals fits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return {};
    return std::string(buffer.data(), result.ptr);
}

// The "C" locale, made once: strtod alone would follow the locale the application runs in and
// read "1.5" as 1 under a locale with a decimal comma.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::string FormatBandField(int field, double value, int digits, int mode) {
    if (mode == kBandFieldDecimals) return Fixed(value, digits < 0 ? 0 : digits);
    std::string text;
    if (field == 1) {
        text = Fixed(value, value < 100.0 ? 1 : 0);
    } else {
        text = Fixed(value, 6);
    }
    if (digits >= 0 && text.size() > static_cast<std::size_t>(digits)) text.resize(digits);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

double ParseBandField(std::string_view text) {
    const std::string copy(text);  // strtod needs the terminating zero
    const double value = strtod_l(copy.c_str(), nullptr, CLocale());
    return std::isnan(value) ? 0.0 : value;
}

}  // namespace qv
