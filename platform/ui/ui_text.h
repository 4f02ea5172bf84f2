#pragma once

#include <QString>

#include <array>
#include <string_view>

#include "text/text_table.h"

namespace qv {

// The core keeps its texts as UTF-8; the windows show QStrings.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text kept outside the text table, in each language (simplified, traditional, English).
using LanguageTexts = std::array<const char*, kLanguageCount>;

// The one of `texts` for the current language; English when the language is out of range.
inline QString InLanguage(const LanguageTexts& texts) {
    const int language = GetLanguageIndex();
    return QString::fromUtf8(
        texts[language >= 0 && language < kLanguageCount ? language : kEnglish]);
}

// An entry of the text table in the current language.
inline QString UiText(Txt id) {
    return FromUtf8(GetText(id));
}

}  // namespace qv
