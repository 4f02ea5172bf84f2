#include "text/text_table.h"

#include "text/text_language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Failure messages name an entry by its number and English text.
void PrintTo(Txt id, std::ostream* os) {
    *os << "Txt " << static_cast<int>(id) << " \"" << Entry(id)[kEnglish] << '"';
}

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr int kLanguages[] = {kSimplifiedChinese, kTraditionalChinese, kEnglish};

// Each test puts a language of its own in use.
class TextTableTest : public ::testing::Test {
  protected:
    TextLanguage textLanguage;
    TextLanguageInUse languageInUse{textLanguage};
};

// The ids whose text in `language` satisfies `pred`, in table order.
template <typename Pred>
std::vector<Txt> IdsWhere(int language, Pred pred) {
    std::vector<Txt> ids;
    const auto table = TextTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (pred(table[i][language])) ids.push_back(static_cast<Txt>(i));
    }
    return ids;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

TEST_F(TextTableTest, EnglishUntilStartUpPicksALanguage) {
    EXPECT_EQ(GetLanguageIndex(), kEnglish);
    EXPECT_EQ(GetText(Txt::ProgramIsRunning), "The Program is Running!");
}

TEST_F(TextTableTest, GetTextReadsTheSameEntryInTheCurrentLanguage) {
    const std::string_view expected[] = {"程序正在运行!", "程序正在運行!",
                                         "The Program is Running!"};
    for (int language : kLanguages) {
        ASSERT_TRUE(textLanguage.Set(language));
        EXPECT_EQ(GetLanguageIndex(), language);
        EXPECT_EQ(GetText(Txt::ProgramIsRunning), expected[language]);
        EXPECT_EQ(GetText(Txt::ProgramIsRunning, language), expected[language]);
        EXPECT_EQ(Entry(Txt::ProgramIsRunning)[language], expected[language]);
    }
}

TEST_F(TextTableTest, TheLanguageRefusesAnythingButTheThreeLanguages) {
    ASSERT_TRUE(textLanguage.Set(kTraditionalChinese));
    // 256 and -254 would narrow to 0 and 2 in a signed byte; 3..127 fit a byte but have no column.
    for (int bad : {-1, 3, 127, 128, 256, -254, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(textLanguage.Set(bad)) << bad;
        EXPECT_EQ(textLanguage.Index(), kTraditionalChinese) << bad;
        EXPECT_EQ(GetLanguageIndex(), kTraditionalChinese) << bad;
    }
}

// A language put in use for a while (a second window, a test) gives the lookups back to the one
// in use before it; with none in use they read English.
TEST(TextLanguageInUse, NestsAndEndsInEnglish) {
    TextLanguage outer;
    ASSERT_TRUE(outer.Set(kSimplifiedChinese));
    {
        const TextLanguageInUse outerInUse(outer);
        {
            TextLanguage inner;
            ASSERT_TRUE(inner.Set(kTraditionalChinese));
            const TextLanguageInUse innerInUse(inner);
            EXPECT_EQ(GetText(Txt::Linked), "已連接");
        }
        EXPECT_EQ(GetText(Txt::Linked), "已连接");
        ASSERT_TRUE(outer.Set(kEnglish));
        EXPECT_EQ(GetText(Txt::Linked), "Linked");
        ASSERT_TRUE(outer.Set(kTraditionalChinese));
    }
    EXPECT_EQ(GetLanguageIndex(), kEnglish);
    EXPECT_EQ(GetText(Txt::Linked), "Linked");
}

// Two windows of one test process may end in the order they were made: the later one's language
// stays in use, and once it ends too nothing is left pointing at either.
TEST(TextLanguageInUse, AnEarlierOneMayEndFirst) {
    TextLanguage first;
    TextLanguage second;
    ASSERT_TRUE(first.Set(kSimplifiedChinese));
    ASSERT_TRUE(second.Set(kTraditionalChinese));
    auto firstInUse = std::make_unique<TextLanguageInUse>(first);
    auto secondInUse = std::make_unique<TextLanguageInUse>(second);
    firstInUse.reset();
    EXPECT_EQ(GetLanguageIndex(), kTraditionalChinese);
    secondInUse.reset();
    EXPECT_EQ(GetLanguageIndex(), kEnglish);
}

TEST_F(TextTableTest, LanguageOutsideTheTableReadsEnglish) {
    for (int bad : {-1, 3, 127, INT_MIN, INT_MAX}) {
        EXPECT_EQ(GetText(Txt::Warning, bad), "Warning") << bad;
        EXPECT_EQ(Entry(Txt::Call)[bad], "Call") << bad;
    }
}

// The program's 87 entries come first, in their order; the entries added since follow them.
TEST_F(TextTableTest, HasTheEightySevenEntriesFromFirstToLastFirst) {
    const auto table = TextTable();
    ASSERT_EQ(table.size(), kTextCount);
    ASSERT_EQ(kFirstTextCount, 87u);
    EXPECT_THAT(table.front().text,
                ElementsAre("程序正在运行!", "程序正在運行!", "The Program is Running!"));
    EXPECT_THAT(table[kFirstTextCount - 1].text, ElementsAre("调用模式", "調用模式", "Call"));
    EXPECT_EQ(&Entry(Txt::ProgramIsRunning), &table.front());
    EXPECT_EQ(&Entry(Txt::Call), &table[kFirstTextCount - 1]);
    EXPECT_THAT(table.back().text,
                ElementsAre("已写出。文本无法表达的内容：", "已寫出。文本無法表達的內容：",
                            "Written. What the text cannot say:"));
    EXPECT_EQ(&Entry(Txt::EqWrittenWithNotes), &table.back());
}

// Texts that are easy to get wrong, spread over the table so that a constant pointing at the
// wrong row shows up too.
TEST_F(TextTableTest, PinnedTexts) {
    struct Case {
        Txt id;
        int language;
        std::string_view text;
    };
    const Case cases[] = {
        {Txt::Unlink, kEnglish, "unLink"},
        {Txt::No, kSimplifiedChinese, "模式序号:"},
        {Txt::ReadDeviceData, kEnglish, "Read Device Data:%5.0f %%"},
        {Txt::SaveFailed, kTraditionalChinese, "保存失败!"},
        {Txt::WriteDataFailed, kTraditionalChinese, "寫數據失败!"},
        {Txt::ReadDataFailed, kTraditionalChinese, "讀數據失败!"},
        {Txt::NoFiles, kEnglish, "No files。"},
        {Txt::DataHasPassword, kEnglish, "The data has a password ."},
        {Txt::WrongFileVersion, kEnglish, "Wrong file version。"},
        {Txt::FileAlreadyExists, kEnglish, "File already exists!\n Whether or not covered!"},
        {Txt::DeleteFailedNoFiles, kSimplifiedChinese, "删除失败!\n无文件."},
        {Txt::Warning, kSimplifiedChinese, "警告!"},
        {Txt::Warning, kTraditionalChinese, "警告"},
        {Txt::EquipmentModelIsWrong, kEnglish, "Equipment model is wrong!"},
        {Txt::LinkRi, kTraditionalChinese, "甯克"},
        {Txt::SpeedLabel, kEnglish, "Speed "},
        {Txt::SpeedLabel, kSimplifiedChinese, "检查速度"},
        {Txt::SpeedFast, kEnglish, "Speed"},
        {Txt::SpeedFast, kSimplifiedChinese, "快速"},
        {Txt::MachineModeStorage, kEnglish, "Machine mode storage(right mouse menu)"},
        {Txt::Now, kTraditionalChinese, "當前:"},
        {Txt::UpdateSceneData, kTraditionalChinese, "更新場景參數:%5.0f %%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetText(c.id, c.language), c.text)
            << "entry " << static_cast<int>(c.id) << ", language " << c.language;
    }
}

// The oddities are intended, and only where intended: a tidied or misplaced character changes
// these sets.
TEST_F(TextTableTest, OddCharactersSitOnlyWhereIntended) {
    // "The data has a password ." ends in a plain full stop after a blank; the full-width one
    // is in its Chinese texts only.
    EXPECT_THAT(IdsWhere(kEnglish, [](auto t) { return Contains(t, "。"); }),
                ElementsAre(Txt::NoFiles, Txt::WrongFileVersion));
    EXPECT_THAT(IdsWhere(kTraditionalChinese, [](auto t) { return Contains(t, "败"); }),
                ElementsAre(Txt::SaveFailed, Txt::WriteDataFailed, Txt::ReadDataFailed));
    EXPECT_THAT(IdsWhere(kTraditionalChinese, [](auto t) { return Contains(t, "敗"); }),
                UnorderedElementsAre(Txt::DeleteFailedNoFiles, Txt::InvocationPatternOfFailure));
    for (int language : kLanguages) {
        const auto blank_at_edge = IdsWhere(
            language, [](std::string_view t) { return t.front() == ' ' || t.back() == ' '; });
        if (language == kEnglish) {
            EXPECT_THAT(blank_at_edge, ElementsAre(Txt::SpeedLabel));
        } else {
            EXPECT_TRUE(blank_at_edge.empty()) << language;
        }
    }
}

TEST_F(TextTableTest, AllTextsAreNonEmptyValidUtf8WithoutStrayControlCharacters) {
    for (const TextEntry& entry : TextTable()) {
        for (std::string_view t : entry.text) {
            EXPECT_FALSE(t.empty());
            EXPECT_TRUE(IsValidUtf8(t)) << t;
            for (char ch : t) {
                const auto u = static_cast<unsigned char>(ch);
                EXPECT_TRUE(u >= 0x20 || ch == '\n') << "control byte " << int{u} << " in " << t;
            }
        }
    }
}

TEST_F(TextTableTest, OnlyTheTwoFileNoticesBreakTheLine) {
    for (int language : kLanguages) {
        EXPECT_THAT(IdsWhere(language, [](auto t) { return Contains(t, "\n"); }),
                    ElementsAre(Txt::FileAlreadyExists, Txt::DeleteFailedNoFiles))
            << language;
    }
}

// Progress texts go through printf-style formatting with one percentage; any other text with a
// '%' would be misread as a format.
TEST_F(TextTableTest, OnlyTheProgressTextsCarryAPercentagePlaceholder) {
    for (int language : kLanguages) {
        const auto with_percent = IdsWhere(language, [](auto t) { return Contains(t, "%"); });
        EXPECT_THAT(with_percent,
                    ElementsAre(Txt::ReadDeviceData, Txt::UpdateDisplayData, Txt::UpdateSceneData))
            << language;
        for (Txt id : with_percent) {
            EXPECT_TRUE(GetText(id, language).ends_with(":%5.0f %%")) << GetText(id, language);
        }
    }
    const std::string format{GetText(Txt::ReadDeviceData, kEnglish)};
    char out[64];
    std::snprintf(out, sizeof out, format.c_str(), 42.4);
    EXPECT_STREQ(out, "Read Device Data:   42 %");
}

}  // namespace
}  // namespace qv
