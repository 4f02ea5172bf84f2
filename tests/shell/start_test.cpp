#include <QStringList>

#include <gtest/gtest.h>

#include "shell/fader_captions.h"
#include "shell/application.h"
#include "shell/start_language.h"
#include "text/text_table.h"

namespace qv {
namespace {

TEST(StartLanguage, LocaleIdentifiers) {
    const std::pair<int, int> cases[] = {{2052, kSimplifiedChinese},
                                         {1028, kTraditionalChinese},
                                         {3076, kTraditionalChinese},
                                         {1041, kEnglish},
                                         {1033, kEnglish},
                                         {0, kEnglish}};
    for (const auto& [id, language] : cases) EXPECT_EQ(LanguageForLocaleId(id), language) << id;
}

TEST(StartLanguage, StoredChoiceWinsOverTheLocale) {
    struct Case {
        std::int32_t stored;
        const char* locale;
        int language;
    };
    const Case cases[] = {
        {-1, "zh_HK", kTraditionalChinese},
        {-1, "zh_CN.UTF-8", kSimplifiedChinese},
        {-1, "ja_JP", kEnglish},
        {0, "en_US", kSimplifiedChinese},
        {2, "zh_TW", kEnglish},
        {1, "C", kTraditionalChinese},
        {0x101, "en_US", kTraditionalChinese},  // only the low byte is the setting
        {255, "zh_MO", kTraditionalChinese},    // a negative byte: not chosen
        {3, "zh_CN", kSimplifiedChinese},       // 3..127 name no language: not chosen either
        {127, "en_GB", kEnglish},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartLanguage(c.stored, std::string_view(c.locale)), c.language)
            << c.stored << " " << c.locale;
    }
}

TEST(ShellArgs, OnlyTheSimulatorOption) {
    const auto plain = ParseShellArgs({QStringLiteral("QV418N")});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->simulator);
    const auto sim = ParseShellArgs({QStringLiteral("QV418N"), QStringLiteral("--simulator")});
    ASSERT_TRUE(sim);
    EXPECT_TRUE(sim->simulator);
    for (const char* bad : {"--sim", "-s", "--simulator=1", "--help", "simulator"}) {
        EXPECT_FALSE(ParseShellArgs({QStringLiteral("QV418N"), QString::fromLatin1(bad)})) << bad;
    }
}

TEST(FaderCaptions, ShowThePartBelowTheToggleOffset) {
    SetLanguageIndex(kEnglish);
    EXPECT_EQ(MasterVolumeCaption(37), QStringLiteral("MainVOL:37"));
    EXPECT_EQ(MasterVolumeCaption(537), QStringLiteral("MainVOL:37"));
    EXPECT_EQ(GainCaption(5, true), QStringLiteral("Gain:15db"));
    EXPECT_EQ(GainCaption(5, false), QStringLiteral("Gain:15"));
    SetLanguageIndex(kSimplifiedChinese);
    EXPECT_EQ(MasterVolumeCaption(600), QStringLiteral("总音量:100"));
    EXPECT_EQ(GainCaption(7, true), QStringLiteral("增益:21db"));
    SetLanguageIndex(kEnglish);
}

}  // namespace
}  // namespace qv
