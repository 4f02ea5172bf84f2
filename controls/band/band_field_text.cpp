/*
 * Writes a number in fixed notation and, in cut mode, shortens the text by characters, not by
 * rounding.
 */
#include "controls/band/band_field_text.h"

#include <array>
#include <charconv>

#include "params/encodings.h"

namespace qv {

namespace {

std::string Fixed(double value, int decimals) {
    std::array<char, 400> buffer{};  // the widest double in fixed notation with 6 decimals fits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return {};
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string FormatBandField(int field, double value, int digits, int mode) {
    if (mode == kBandFieldDecimals) return Fixed(value, digits < 0 ? 0 : digits);
    std::string text;
    if (field == 1) {
        text = Fixed(value, FrequencyDecimals(value));
    } else {
        text = Fixed(value, 6);
    }
    // Negative digits leave the text whole. With 4, Q 12.39 goes from "12.390000" to "12.3".
    if (digits >= 0 && text.size() > static_cast<std::size_t>(digits)) text.resize(digits);
    // Q 128 cut to 4 characters is "128.", shown as "128".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace qv
