/*
 * Runs the ini read and write calls against real files in a throwaway folder tree and checks both
 * the returned values and the exact bytes on disk. FoldersTest redirects the program and user
 * folders before each test, and the helpers here plant a file in either one. Writes try the data
 * folder first, then the user folder; reads look in the same order, key by key, and give -1 when
 * neither place holds a usable number.
 */
#include "presets/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public test::FoldersTest {
  protected:
    std::string ProgramFile(const char* file) { return DataFolder() + file + ".ini"; }
    std::string UserFile(const char* file) { return m_strUser + file + ".ini"; }

    void WriteProgramFile(const char* file, const std::string& text) {
        // FoldersTest creates the program folder but not FileData/ inside it, and an output stream
        // does not create missing folders.
        fs::create_directories(DataFolder());
        test::WriteText(ProgramFile(file), text);
    }
    void WriteUserFile(const char* file, const std::string& text) {
        fs::create_directories(m_strUser);
        test::WriteText(UserFile(file), text);
    }
};

TEST_F(SettingsStoreTest, WritesIntoTheDataFolderUnderTheApplicationSection) {
    fs::create_directories(DataFolder());
    ASSERT_TRUE(WriteIniInt(kLanguageFile, kLanguageKey, 2));
    ASSERT_TRUE(WriteIniInt(kConfigurationFile, kLinkModeKey, -7));
    EXPECT_EQ(test::ReadText(ProgramFile("Language")), "[QV418N]\nLanguage=2\n");
    EXPECT_EQ(test::ReadText(ProgramFile("Configuration")), "[QV418N]\nm_COM_MdoeIO=-7\n");
    EXPECT_EQ(ReadIniInt(kLanguageFile, kLanguageKey), 2);
    EXPECT_FALSE(fs::exists(m_strUser));
}

// The data folder is never created for settings; the user folder (and its parents) is.
TEST_F(SettingsStoreTest, WriteFallsBackToTheUserFolder) {
    ASSERT_TRUE(WriteIniInt(kConfigurationFile, kBitRateKey, 115200));
    EXPECT_FALSE(fs::exists(DataFolder()));
    EXPECT_EQ(test::ReadText(UserFile("Configuration")), "[QV418N]\nm_COM_m_BoTeLV=115200\n");
    EXPECT_EQ(ReadIniInt(kConfigurationFile, kBitRateKey), 115200);
}

TEST_F(SettingsStoreTest, WriteReportsFailureWhenNeitherPlaceTakesIt) {
    // A plain file named "home" makes it impossible to create the user folder below it, and the
    // data folder does not exist either, so both places refuse the value.
    test::WriteText(m_temp.Path() + "home", "not a folder");
    EXPECT_FALSE(WriteIniString(kLanguageFile, kLanguageKey, "1"));
}

TEST_F(SettingsStoreTest, ReadFallsBackToTheUserFile) {
    WriteUserFile("Configuration", "[QV418N]\nm_COM_MdoeIO=2\nm_COM_m_BoTeLV=9600\n");
    // The link mode under [Other] must not count: a lookup that ignored sections would return 3
    // instead of falling through to 2.
    WriteProgramFile("Configuration",
                     "[QV418N]\r\nm_COM_m_BoTeLV=-3\r\n[Other]\r\nm_COM_MdoeIO=3\r\n");
    EXPECT_EQ(ReadIniInt(kConfigurationFile, kLinkModeKey), 2);    // key missing in the first
    EXPECT_EQ(ReadIniInt(kConfigurationFile, kBitRateKey), 9600);  // negative in the first
    EXPECT_EQ(ReadIniInt(kConfigurationFile, "Absent"), -1);
    EXPECT_EQ(ReadIniInt(kLanguageFile, kLanguageKey), -1);  // no file anywhere
}

// Blanks around the number and one plus sign are accepted, but anything left over after the digits
// spoils the value. 2147483647 is the largest 32-bit integer, so 2147483648 must give -1 and not
// wrap.
TEST_F(SettingsStoreTest, OnlyPlainDecimalIntegersCount) {
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"1", 1},
        {" 7 ", 7},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"", -1},
        {"abc", -1},
        {"12abc", -1},
        {"1.5", -1},
        {"0x10", -1},
        {"1 2", -1},
        {"+-1", -1},
        {"2147483648", -1},
        {"-", -1},
        {"+", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& c : cases) {
        WriteProgramFile("Language", std::string("[QV418N]\nLanguage=") + c.text + "\n");
        EXPECT_EQ(ReadIniInt(kLanguageFile, kLanguageKey), c.expected) << "'" << c.text << "'";
    }
}

// The section name matches regardless of case, so [qv418n] is reused. The new key goes after the
// section's last key, before the blank line, and takes the file's CRLF ending.
TEST_F(SettingsStoreTest, RewriteKeepsTheFilesOtherContentAndLineEnding) {
    WriteProgramFile("Configuration",
                     "; link\r\n[qv418n]\r\nm_COM_MdoeIO=1\r\n\r\n[Other]\r\nx=y\r\n");
    ASSERT_TRUE(WriteIniInt(kConfigurationFile, kBitRateKey, 128000));
    EXPECT_EQ(
        test::ReadText(ProgramFile("Configuration")),
        "; link\r\n[qv418n]\r\nm_COM_MdoeIO=1\r\nm_COM_m_BoTeLV=128000\r\n\r\n[Other]\r\nx=y\r\n");
}

}  // namespace
}  // namespace qv
