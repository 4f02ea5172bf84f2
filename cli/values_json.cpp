/*
 * Turns a JSON array into the fixed-size set of preset values, stopping at the first thing wrong
 * with a one-line reason.
 */
#include "cli/values_json.h"

#include <nlohmann/json.hpp>

namespace qv {

std::optional<PresetValues> ParsePresetValuesJson(std::string_view text, std::string& error) {
    const nlohmann::json document =
        nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        error = "the values are not valid JSON";
        return std::nullopt;
    }
    if (!document.is_array()) {
        error = "the values must be a JSON array of integers";
        return std::nullopt;
    }
    if (document.size() > kPresetValueCount) {
        error = "too many values: " + std::to_string(document.size()) + " (at most " +
                std::to_string(kPresetValueCount) + ")";
        return std::nullopt;
    }
    PresetValues values{};
    for (std::size_t i = 0; i < document.size(); ++i) {
        const nlohmann::json& entry = document[i];
        // True for signed and unsigned integers; 1.0 is refused, and so is a number too large for
        // 64 bits, which the parser stores as floating point. The index in the message counts from
        // 0.
        if (!entry.is_number_integer()) {
            error = "value " + std::to_string(i) + " is not an integer: " + entry.dump();
            return std::nullopt;
        }
        // Negative numbers go through int64_t so that the cast keeps their two's complement bits:
        // -2 ends as 65534, and 65537 as 1.
        const std::uint64_t bits = entry.is_number_unsigned()
                                       ? entry.get<std::uint64_t>()
                                       : static_cast<std::uint64_t>(entry.get<std::int64_t>());
        values[i] = static_cast<std::uint16_t>(bits);
    }
    return values;
}

}  // namespace qv
