/*
 * Reads one clamp from its text form and applies a list of clamps to a value about to be stored;
 * malformed text gives nothing rather than a partly filled clamp.
 */
#include "sim/faults.h"

#include <charconv>

#include "link/param_table.h"

namespace qv {

namespace {

// Up to five decimal digits, nothing else.
std::optional<long> SmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Parsing stops at the first foreign character, so "12a" yields 12 with `end` short of the
    // text's end and is refused here.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<ClampLimit> ParseClampLimit(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<long> slot = SmallNumber(text.substr(0, colon));
    const std::optional<long> limit = SmallNumber(text.substr(colon + 1));
    if (!slot || !limit || !ParamTable::IsSlot(*slot) || *limit > 65535) return std::nullopt;
    return ClampLimit{static_cast<int>(*slot), static_cast<std::uint16_t>(*limit)};
}

std::uint16_t StoredUnderClamps(const std::vector<ClampLimit>& clamps, int slot,
                                std::uint16_t value) {
    for (const ClampLimit& clamp : clamps) {
        // A value equal to the limit passes unchanged: with limit 100, 100 stays 100 and 101
        // becomes 100.
        if (clamp.slot == slot && value > clamp.limit) return clamp.limit;
    }
    return value;
}

}  // namespace qv
