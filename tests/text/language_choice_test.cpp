/*
 * Pins how a locale string and a typed language name each turn into a language index.
 */
#include "text/language_choice.h"

#include <gtest/gtest.h>

#include "text/text_table.h"

namespace qv {
namespace {

TEST(LanguageChoice, LocalesMapOntoTheThreeLanguages) {
    struct Case {
        const char* locale;
        int language;
    };
    // The region decides, not the encoding or the @ part: zh_SG is Chinese too, yet reads English.
    for (const Case c :
         {Case{"zh_CN.UTF-8", kSimplifiedChinese}, Case{"zh_CN", kSimplifiedChinese},
          Case{"zh_TW.UTF-8", kTraditionalChinese}, Case{"zh_HK", kTraditionalChinese},
          Case{"zh_MO.Big5@x", kTraditionalChinese}, Case{"zh_SG.UTF-8", kEnglish},
          Case{"ja_JP.UTF-8", kEnglish}, Case{"C", kEnglish}, Case{"", kEnglish}}) {
        EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale;
    }
}

TEST(LanguageChoice, NamesTheUserTypes) {
    EXPECT_EQ(LanguageByName("zh-CN"), kSimplifiedChinese);
    EXPECT_EQ(LanguageByName("zh_tw"), kTraditionalChinese);
    EXPECT_EQ(LanguageByName("en"), kEnglish);
    // An unknown name gives nullopt, where an unknown locale gives English, so callers must handle
    // both.
    EXPECT_EQ(LanguageByName("fr"), std::nullopt);
    EXPECT_EQ(LanguageByName(""), std::nullopt);
}

}  // namespace
}  // namespace qv
