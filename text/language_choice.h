#pragma once

#include <optional>
#include <string_view>

namespace qv {

// The language for a locale name such as "zh_CN.UTF-8", "zh-TW" or "en_GB": mainland Chinese
// locales give simplified Chinese, Taiwan, Hong Kong and Macao traditional Chinese, everything
// else English.
int LanguageForLocale(std::string_view locale);

// The language a user names: "zh-CN", "zh-TW" or "en" (also with '_'); nothing for other names.
std::optional<int> LanguageByName(std::string_view name);

}  // namespace qv
