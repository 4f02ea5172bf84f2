#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The two settings files (".ini" is appended) and their keys. Every key lives in the section
// named after the application, shared by all of its executables.
inline constexpr const char* kLanguageFile = "Language";
inline constexpr const char* kConfigurationFile = "Configuration";
inline constexpr const char* kLanguageKey = "Language";       // 0, 1 or 2
inline constexpr const char* kLinkModeKey = "m_COM_MdoeIO";   // 1 USB, 2 network, 3 Bluetooth
inline constexpr const char* kBitRateKey = "m_COM_m_BoTeLV";  // serial bit rate

// Writes key=text into the data folder's settings file, or, when that write fails, into the user
// folder's (the user folder is created when missing). True when one of the writes succeeded.
bool WriteIniString(const std::string& file, const std::string& key, const std::string& text);

// Writes the value as a decimal integer.
bool WriteIniInt(const std::string& file, const std::string& key, std::int32_t value);

// The key's value from the data folder's file; when that is absent or negative, from the user
// folder's file; -1 when neither has it. A value that is not a plain decimal 32-bit integer
// counts as absent, so a damaged file leaves the callers on their defaults.
std::int32_t ReadIniInt(const std::string& file, const std::string& key);

}  // namespace qv
