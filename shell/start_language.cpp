/*
 * Picks the start language: a usable stored setting wins, otherwise the locale's language is
 * returned unchanged.
 */
#include "shell/start_language.h"

#include "text/language_choice.h"
#include "text/text_table.h"

namespace qv {

int LanguageForLocaleId(int localeId) {
    switch (localeId) {
        case 2052:
            return kSimplifiedChinese;
        case 1028:
        case 3076:
            return kTraditionalChinese;
        default:
            return kEnglish;
    }
}

int StartLanguage(std::optional<std::int32_t> storedSetting, int localeLanguage) {
    if (!storedSetting) return localeLanguage;
    // The cast makes the low byte signed: 255 becomes -1 and falls through to the locale, while
    // 258 (0x102) keeps only 2.
    const auto low = static_cast<std::int8_t>(*storedSetting & 0xFF);
    if (low >= 0 && low < kLanguageCount) return low;
    return localeLanguage;
}

int StartLanguage(std::optional<std::int32_t> storedSetting, std::string_view localeName) {
    return StartLanguage(storedSetting, LanguageForLocale(localeName));
}

}  // namespace qv
