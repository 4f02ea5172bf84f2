/*
 * Maps locale names and user-typed language names to the language numbers of the text table. Both
 * lookups bring the name to one spelling first and then compare it whole, so they differ in the
 * names they accept and in what an unmatched name gives.
 */
#include "text/language_choice.h"

#include <array>
#include <string>

#include "text/text_table.h"

namespace qv {
namespace {

// "zh_CN.UTF-8@x" and "zh-cn" both become "zh-cn".
std::string Normalise(std::string_view locale) {
    std::string out;
    for (const char c : locale) {
        if (c == '.' || c == '@') break;
        out.push_back(c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return out;
}

}  // namespace

int LanguageForLocale(std::string_view locale) {
    const std::string name = Normalise(locale);
    if (name == "zh-cn") return kSimplifiedChinese;
    // Whole names only: a bare "zh" matches nothing here and ends as English.
    for (const char* traditional : {"zh-tw", "zh-hk", "zh-mo"}) {
        if (name == traditional) return kTraditionalChinese;
    }
    return kEnglish;
}

std::optional<int> LanguageByName(std::string_view name) {
    const std::string n = Normalise(name);
    if (n == "zh-cn") return kSimplifiedChinese;
    if (n == "zh-tw") return kTraditionalChinese;
    if (n == "en") return kEnglish;
    return std::nullopt;
}

}  // namespace qv
