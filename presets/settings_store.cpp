/*
 * Stores single settings as text in ini files and reads them back as integers. Writing and reading
 * both turn to the data folder first and to the user folder second. A read passes through ReadOne,
 * which folds a missing key and unreadable text into the same -1, and that value is what sends
 * ReadIniInt on to the second folder.
 */
#include "presets/settings_store.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/os/folders.h"
#include "presets/data_folder.h"
#include "presets/ini_file.h"

namespace qv {
namespace {

std::string ProgramSettingsPath(const std::string& file) {
    return GetDataFolder() + file + ".ini";
}

std::string UserSettingsPath(const std::string& file) {
    return GetUserFolder() + file + ".ini";
}

// Optional sign and decimal digits, blanks around them allowed; anything else is not a number.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars accepts a minus but no plus, so the plus is dropped here. "+-5" is refused, as it
    // would otherwise read as -5.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x and is refused, as are a lone "+" and a
    // number beyond 32 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int32_t ReadOne(const std::string& path, const std::string& key) {
    const std::optional<std::string> text = ReadIniValue(path, kAppName, key);
    if (!text) return -1;
    return ParseDecimal(*text).value_or(-1);
}

}  // namespace

bool WriteIniString(const std::string& file, const std::string& key, const std::string& text) {
    if (WriteIniValue(ProgramSettingsPath(file), kAppName, key, text)) return true;
    const std::string userFolder = GetUserFolder();
    if (!FolderExists(userFolder)) MakeFolderPath(userFolder);
    return WriteIniValue(UserSettingsPath(file), kAppName, key, text);
}

bool WriteIniInt(const std::string& file, const std::string& key, std::int32_t value) {
    return WriteIniString(file, key, std::to_string(value));
}

std::int32_t ReadIniInt(const std::string& file, const std::string& key) {
    const std::int32_t value = ReadOne(ProgramSettingsPath(file), key);
    // A stored negative number is passed over just like a missing one.
    if (value >= 0) return value;
    return ReadOne(UserSettingsPath(file), key);
}

}  // namespace qv
