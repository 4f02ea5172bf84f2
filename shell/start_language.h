#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The language of the desktop's numeric locale identifiers: 2052 (Chinese, PRC) gives simplified
// Chinese; 1028 (Taiwan) and 3076 (Hong Kong) traditional Chinese; every other one English.
int LanguageForLocaleId(int localeId);

// The language the program starts in, from the stored language setting (none when absent) and the
// language of the system locale. Only the setting's low byte counts: 0, 1 and 2 win; a negative
// byte means "not chosen" and the locale decides. A byte of 3..127 names no language either, so
// it is treated as not chosen rather than shown as some other language.
int StartLanguage(std::optional<std::int32_t> storedSetting, int localeLanguage);

// StartLanguage with the locale named as the environment names it ("zh_TW.UTF-8", "en_US").
int StartLanguage(std::optional<std::int32_t> storedSetting, std::string_view localeName);

}  // namespace qv
