#include "presets/settings.h"

#include <charconv>
#include <string>
#include <string_view>

#include "platform/os/folders.h"
#include "presets/data_folder.h"
#include "presets/ini_file.h"

namespace qv {
namespace {

// The two settings files (".ini" is appended) and their keys. The names are the ones every
// earlier copy of the program wrote, so they must not change.
constexpr const char* kLanguageFile = "Language";
constexpr const char* kConfigurationFile = "Configuration";
constexpr const char* kLanguageKey = "Language";
constexpr const char* kLinkTypeKey = "m_COM_MdoeIO";
constexpr const char* kBitRateKey = "m_COM_m_BoTeLV";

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
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A key as the files hold it: -1 when it is absent or not a number.
std::int32_t ReadOne(const std::string& path, const std::string& key) {
    const std::optional<std::string> text = ReadIniValue(path, kAppName, key);
    if (!text) return -1;
    return ParseDecimal(*text).value_or(-1);
}

// The data folder's value when it is not negative, else the user folder's; -1 when neither has
// the key.
std::int32_t ReadInt(const std::string& file, const std::string& key) {
    const std::int32_t value = ReadOne(ProgramSettingsPath(file), key);
    if (value >= 0) return value;
    return ReadOne(UserSettingsPath(file), key);
}

// Into the data folder's file, or, when that write fails, into the user folder's (the user folder
// is created when missing; the data folder never is).
bool WriteInt(const std::string& file, const std::string& key, std::int32_t value) {
    const std::string text = std::to_string(value);
    if (WriteIniValue(ProgramSettingsPath(file), kAppName, key, text)) return true;
    const std::string userFolder = GetUserFolder();
    if (!FolderExists(userFolder)) MakeFolderPath(userFolder);
    return WriteIniValue(UserSettingsPath(file), kAppName, key, text);
}

}  // namespace

std::optional<std::int32_t> Settings::Language() const {
    const std::int32_t stored = ReadInt(kLanguageFile, kLanguageKey);
    if (stored < 0) return std::nullopt;
    return stored;
}

bool Settings::SetLanguage(std::int32_t language) {
    return WriteInt(kLanguageFile, kLanguageKey, language);
}

std::int32_t Settings::LinkType() const {
    const std::int32_t stored = ReadInt(kConfigurationFile, kLinkTypeKey);
    return stored < 0 ? kLinkUsb : stored;
}

std::optional<std::int32_t> Settings::BitRate() const {
    const std::int32_t stored = ReadInt(kConfigurationFile, kBitRateKey);
    if (stored <= 0) return std::nullopt;
    return stored;
}

bool Settings::SetLink(std::int32_t linkType, std::int32_t bitRate) {
    const bool typeStored = WriteInt(kConfigurationFile, kLinkTypeKey, linkType);
    return WriteInt(kConfigurationFile, kBitRateKey, bitRate) && typeStored;
}

}  // namespace qv
