/*
 * Small helpers shared by the preset code: printing a result, stamping the local time and settling
 * the file extension.
 */
#include "presets/preset_types.h"

#include <ctime>
#include <ostream>

namespace qv {

std::ostream& operator<<(std::ostream& out, PresetResult result) {
    // The enum's underlying type is an 8-bit integer, which a stream would print as a character;
    // the cast to int prints the number.
    return out << static_cast<int>(result);
}

PresetDateTime LocalPresetDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the conversion fails, the result is the all-zero date.
    if (::localtime_r(&now, &local) == nullptr) return {};
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return PresetDateTime{static_cast<std::uint16_t>(local.tm_year + 1900),
                          static_cast<std::uint16_t>(local.tm_mon + 1),
                          static_cast<std::uint16_t>(local.tm_mday),
                          static_cast<std::uint16_t>(local.tm_hour),
                          static_cast<std::uint16_t>(local.tm_min),
                          static_cast<std::uint16_t>(local.tm_sec)};
}

bool HasPresetExtension(std::string_view name) {
    return name.ends_with(kPresetExtension);
}

std::string AddPresetExtension(const std::string& name) {
    return HasPresetExtension(name) ? name : name + kPresetExtension;
}

}  // namespace qv
