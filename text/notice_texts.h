#pragma once

#include <string>
#include <string_view>

#include "text/text_table.h"

namespace qv {

// Notices of the program that the text table has no entry for, in the same three languages.
// They are kept apart so the table keeps its fixed set of entries.

// A name typed for a new PC preset that cannot be a file name in the preset folders.
extern const TextEntry kPresetNameRefused;

// The full read ended with slots the processor never reported ("{}" stands for their number).
extern const TextEntry kValuesNotRead;
// kValuesNotRead in the current language with the number of slots put in.
std::string ValuesNotReadNotice(int unread);
// "delete" of a PC preset whose file could not be moved to the desktop's trash: it stays.
extern const TextEntry kPresetNotTrashed;

// The entry's text in the current language.
inline std::string_view InCurrentLanguage(const TextEntry& entry) {
    return entry[GetLanguageIndex()];
}

}  // namespace qv
