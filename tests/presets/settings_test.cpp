#include "presets/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "presets/ini_file.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public test::FoldersTest {
  protected:
    std::string ProgramFile(const char* file) { return DataFolder() + file + ".ini"; }
    std::string UserFile(const char* file) { return m_strUser + file + ".ini"; }

    void WriteProgramFile(const char* file, const std::string& text) {
        fs::create_directories(DataFolder());
        test::WriteText(ProgramFile(file), text);
    }
    void WriteUserFile(const char* file, const std::string& text) {
        fs::create_directories(m_strUser);
        test::WriteText(UserFile(file), text);
    }

    Settings settings;
};

TEST_F(SettingsTest, NothingStoredMeansTheDefaults) {
    EXPECT_EQ(settings.Language(), std::nullopt);  // the system locale decides
    EXPECT_EQ(settings.LinkType(), Settings::kLinkUsb);
    EXPECT_EQ(settings.BitRate(), std::nullopt);  // the bit rate in force stays
}

// What one object stores, another reads back from the files, under the application's section.
TEST_F(SettingsTest, StoredValuesReadBackThroughAnyObject) {
    fs::create_directories(DataFolder());
    ASSERT_TRUE(settings.SetLanguage(2));
    ASSERT_TRUE(settings.SetLink(3, 57600));
    EXPECT_EQ(test::ReadText(ProgramFile("Language")), "[QV418N]\nLanguage=2\n");
    EXPECT_EQ(test::ReadText(ProgramFile("Configuration")),
              "[QV418N]\nm_COM_MdoeIO=3\nm_COM_m_BoTeLV=57600\n");
    const Settings other;
    EXPECT_EQ(other.Language(), 2);
    EXPECT_EQ(other.LinkType(), 3);
    EXPECT_EQ(other.BitRate(), 57600);
    EXPECT_FALSE(fs::exists(m_strUser));
}

// A negative link type is stored as given, but reads as "none stored"; so does a bit rate of 0.
TEST_F(SettingsTest, ValuesThatMeanNothingReadAsTheDefaults) {
    ASSERT_TRUE(settings.SetLink(-7, 0));
    EXPECT_EQ(settings.LinkType(), Settings::kLinkUsb);
    EXPECT_EQ(settings.BitRate(), std::nullopt);
    ASSERT_TRUE(settings.SetLanguage(-1));
    EXPECT_EQ(settings.Language(), std::nullopt);
}

// The data folder is never created for settings; the user folder (and its parents) is.
TEST_F(SettingsTest, WriteFallsBackToTheUserFolder) {
    ASSERT_TRUE(settings.SetLink(2, 115200));
    EXPECT_FALSE(fs::exists(DataFolder()));
    EXPECT_EQ(test::ReadText(UserFile("Configuration")),
              "[QV418N]\nm_COM_MdoeIO=2\nm_COM_m_BoTeLV=115200\n");
    EXPECT_EQ(settings.BitRate(), 115200);
}

TEST_F(SettingsTest, WriteReportsFailureWhenNeitherPlaceTakesIt) {
    test::WriteText(m_temp.Path() + "home", "not a folder");
    EXPECT_FALSE(settings.SetLanguage(1));
    EXPECT_FALSE(settings.SetLink(2, 9600));
}

TEST_F(SettingsTest, ReadFallsBackToTheUserFile) {
    WriteUserFile("Configuration", "[QV418N]\nm_COM_MdoeIO=2\nm_COM_m_BoTeLV=9600\n");
    WriteProgramFile("Configuration",
                     "[QV418N]\r\nm_COM_m_BoTeLV=-3\r\n[Other]\r\nm_COM_MdoeIO=3\r\n");
    EXPECT_EQ(settings.LinkType(), 2);    // key missing in the first
    EXPECT_EQ(settings.BitRate(), 9600);  // negative in the first
    EXPECT_EQ(settings.Language(), std::nullopt);  // no file anywhere
}

TEST_F(SettingsTest, OnlyPlainDecimalIntegersCount) {
    const struct {
        const char* text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"1", 1},
        {" 7 ", 7},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        WriteProgramFile("Language", std::string("[QV418N]\nLanguage=") + c.text + "\n");
        EXPECT_EQ(settings.Language(), c.expected) << "'" << c.text << "'";
    }
}

// Keys, sections and lines the program does not know stay where they are, with the line ending.
TEST_F(SettingsTest, RewriteKeepsTheFilesOtherContentAndLineEnding) {
    WriteProgramFile("Configuration",
                     "; link\r\n[qv418n]\r\nm_COM_MdoeIO=1\r\nmine=4\r\n\r\n[Other]\r\nx=y\r\n");
    ASSERT_TRUE(settings.SetLink(2, 128000));
    EXPECT_EQ(test::ReadText(ProgramFile("Configuration")),
              "; link\r\n[qv418n]\r\nm_COM_MdoeIO=2\r\nmine=4\r\nm_COM_m_BoTeLV=128000\r\n\r\n"
              "[Other]\r\nx=y\r\n");
}

// A damaged file gives the defaults for what it cannot say, and a write changes only its keys.
TEST_F(SettingsTest, ABrokenFileKeepsTheDefaultsAndLosesNothingElse) {
    const std::string head = "\x01\xff garbage\n[QV418N]\n";
    const std::string middle = "\n=3\n[QV418N\n";
    const std::string tail = std::string("\n") + '\0' + "\nkept=1\n";
    WriteProgramFile("Configuration",
                     head + "m_COM_MdoeIO=two" + middle + "m_COM_m_BoTeLV=" + tail);
    EXPECT_EQ(settings.LinkType(), Settings::kLinkUsb);
    EXPECT_EQ(settings.BitRate(), std::nullopt);

    ASSERT_TRUE(settings.SetLink(2, 9600));
    EXPECT_EQ(settings.LinkType(), 2);
    EXPECT_EQ(settings.BitRate(), 9600);
    EXPECT_EQ(test::ReadText(ProgramFile("Configuration")),
              head + "m_COM_MdoeIO=2" + middle + "m_COM_m_BoTeLV=9600" + tail);
    EXPECT_EQ(ReadIniValue(ProgramFile("Configuration"), "QV418N", "kept"), "1");
}

// A file too large to be a settings file is neither read nor replaced: the value goes to the
// user folder and the file stays as it was.
TEST_F(SettingsTest, AnOversizedFileIsLeftAloneAndTheUserFileTakesTheValue) {
    const std::string huge = "[QV418N]\nLanguage=1\n" + std::string(IniFile::kMaxFileSize, ';');
    WriteProgramFile("Language", huge);
    EXPECT_EQ(settings.Language(), std::nullopt);
    ASSERT_TRUE(settings.SetLanguage(2));
    EXPECT_EQ(settings.Language(), 2);
    EXPECT_EQ(test::ReadText(ProgramFile("Language")), huge);
    EXPECT_EQ(test::ReadText(UserFile("Language")), "[QV418N]\nLanguage=2\n");
}

}  // namespace
}  // namespace qv
