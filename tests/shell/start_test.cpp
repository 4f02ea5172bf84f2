/*
 * Checks the decisions taken at start that need no window: which language to use, what the command
 * line asks for, and how the fader captions read. Apart from the captions, which follow the text
 * language in use, each result depends on the arguments alone, so most tests are tables of inputs
 * and expected answers.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "shell/command_line.h"
#include "shell/fader_captions.h"
#include "text/text_language.h"
#include "shell/start_language.h"
#include "text/text_table.h"

namespace qv {
namespace {

TEST(StartLanguage, LocaleIdentifiers) {
    // Identifiers without a Chinese text table, 0 included, fall back to English.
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
        std::optional<std::int32_t> stored;
        const char* locale;
        int language;
    };
    // A stored 0 is a real choice, Simplified Chinese, and differs from nothing stored. For 0x101
    // the low byte is 1, which gives Traditional Chinese despite en_US; 255 reads as -1, so zh_MO
    // decides.
    const Case cases[] = {
        {std::nullopt, "zh_HK", kTraditionalChinese},
        {std::nullopt, "zh_CN.UTF-8", kSimplifiedChinese},
        {std::nullopt, "ja_JP", kEnglish},
        {0, "en_US", kSimplifiedChinese},
        {2, "zh_TW", kEnglish},
        {1, "C", kTraditionalChinese},
        {0x101, "en_US", kTraditionalChinese},  // only the low byte is the setting
        {255, "zh_MO", kTraditionalChinese},    // a negative byte: not chosen
        {3, "zh_CN", kSimplifiedChinese},       // 3..127 name no language: not chosen either
        {127, "en_GB", kEnglish},
    };
    for (const Case& c : cases) {
        // A failure prints -1 where nothing was stored.
        EXPECT_EQ(StartLanguage(c.stored, std::string_view(c.locale)), c.language)
            << c.stored.value_or(-1) << " " << c.locale;
    }
}

TEST(ShellArgs, OnlyTheSimulatorHelpAndVersionOptions) {
    using Action = ShellArgs::Action;
    const auto plain = ParseShellArgs({"QV418N"});
    // An empty result means the arguments were refused, so this must hold before the result is
    // dereferenced.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->action, Action::kRun);
    EXPECT_FALSE(plain->simulator);
    const auto sim = ParseShellArgs({"QV418N", "--simulator"});
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->action, Action::kRun);
    EXPECT_TRUE(sim->simulator);
    // Help and version end the reading, whatever follows them.
    const std::pair<std::vector<std::string>, Action> asks[] = {
        {{"qv418n", "--help"}, Action::kHelp},
        {{"qv418n", "-h", "--bogus"}, Action::kHelp},
        {{"qv418n", "--simulator", "--version"}, Action::kVersion},
    };
    for (const auto& [arguments, action] : asks) {
        const auto args = ParseShellArgs(arguments);
        ASSERT_TRUE(args) << arguments.back();
        EXPECT_EQ(args->action, action) << arguments.back();
    }
    // Qt's own options are refused too: nothing reaches the application object but the name.
    for (const char* bad : {"--sim", "-s", "--simulator=1", "--bogus", "simulator", "-platform",
                            "--help=1", "-version"}) {
        // Options match only as whole words: no abbreviation, no attached value, no single dash
        // for a long name.
        EXPECT_FALSE(ParseShellArgs({"QV418N", bad})) << bad;
    }
    // Arguments are read from left to right, so the unknown option is refused before --help is
    // reached; in the opposite order, as with -h above, help wins.
    EXPECT_FALSE(ParseShellArgs({"QV418N", "--bogus", "--help"}));
}

TEST(ShellArgs, HelpAndUsageNameTheProgramAsStarted) {
    EXPECT_EQ(ProgramName("/usr/bin/qv418n"), "qv418n");
    EXPECT_EQ(ProgramName("build/shell/QV418N"), "QV418N");
    // With no name to go by, a fixed one stands in.
    EXPECT_EQ(ProgramName(""), "qv418n");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(ShellUsage("qv418n").rfind("Usage: qv418n [--simulator]\n", 0), 0U);
    const std::string help = ShellHelp("qv418n");
    for (const char* part :
         {"Usage: qv418n [--simulator]", "--version", "--help", "$XDG_DATA_HOME/QV418N/"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

TEST(FaderCaptions, ShowThePartBelowTheToggleOffset) {
    TextLanguage language;
    // Ties the captions to `language`, so the Set call further down changes the captions built
    // after it.
    const TextLanguageInUse languageInUse(language);
    EXPECT_EQ(MasterVolumeCaption(37), QStringLiteral("MainVOL:37"));
    EXPECT_EQ(MasterVolumeCaption(537), QStringLiteral("MainVOL:37"));
    // Each gain step counts 3 dB: 5 gives 15, and 7 below gives 21.
    EXPECT_EQ(GainCaption(5), QStringLiteral("Gain:15db"));
    ASSERT_TRUE(language.Set(kSimplifiedChinese));
    // The offset is 500, so 600 shows as 100; dropping the hundreds would also turn 537 into 37
    // but would show 0 here.
    EXPECT_EQ(MasterVolumeCaption(600), QStringLiteral("总音量:100"));
    EXPECT_EQ(GainCaption(7), QStringLiteral("增益:21db"));
}

}  // namespace
}  // namespace qv
