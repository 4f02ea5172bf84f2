#pragma once

#include <QString>

#include <string_view>

#include "text/text_table.h"

namespace qv {

// The core keeps its texts as UTF-8; the windows show QStrings.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An entry of the text table in the current language.
inline QString UiText(Txt id) {
    return FromUtf8(GetText(id));
}

}  // namespace qv
