/*
 * Checks reading, changing and storing INI text. The first tests work on documents in memory:
 * Parse keeps the text, Get looks up a key, Set changes one line and Serialise gives the text
 * back. The later ones use ReadIniValue and WriteIniValue on a real file, where a failed write
 * must leave the folder as it was.
 */
#include "presets/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Packs the odd cases into one text. "[unclosed" opens no section, so the second Language still
// belongs to QV418N, and "[qv418n]" repeats that section in other letters.
constexpr const char* kSample =
    "; settings\n"
    "orphan=before any section\n"
    "[QV418N]\n"
    "  Language = 2  \n"
    "path=a=b\n"
    "[unclosed\n"
    "no equals sign here\n"
    "=no key\n"
    "Language=9\n"
    "\n"
    "[ Other ]\n"
    "Language=1\n"
    "[qv418n]\n"
    "Extra=3\n";

TEST(IniFileTest, LookupsFollowTheProfileRules) {
    const IniFile ini = IniFile::Parse(kSample);
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"QV418N", "Language", "2"},         // blanks trimmed; the first of two keys wins
        {"qv418n", "LANGUAGE", "2"},         // names match without regard to case
        {"QV418N", "path", "a=b"},           // the value runs from the first '='
        {"Other", "Language", "1"},          // blanks inside the brackets trimmed
        {"QV418N", "Extra", std::nullopt},   // only the first of two equal sections counts
        {"QV418N", "orphan", std::nullopt},  // keys before any section belong to none
        {"Missing", "Language", std::nullopt},
        {"QV418N", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

// Lines that Get passes over, such as comments, blank lines and those without a key, are still
// kept, and so are the blanks around "Language = 2".
TEST(IniFileTest, UnchangedDocumentSerialisesAsRead) {
    EXPECT_EQ(IniFile::Parse(kSample).Serialise(), kSample);
    EXPECT_EQ(IniFile::Parse("").Serialise(), "");
    // A missing final line break is added.
    EXPECT_EQ(IniFile::Parse("[a]\nk=1").Serialise(), "[a]\nk=1\n");
}

// A replaced line is written anew with the caller's spelling, so "K = old" becomes "k=new". A new
// key goes after the last filled line of its section, which keeps the blank line before "[T]". A
// missing section is added at the end, and new lines take over the CRLF of the text.
TEST(IniFileTest, SetChangesOnlyTheKeyWritten) {
    const struct {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    } cases[] = {
        {"replace in place", "; c\n[S]\nA=1\nK = old\nB=2\n", "s", "k",
         "; c\n[S]\nA=1\nk=new\nB=2\n"},
        {"add at the end of the section", "[S]\nA=1\n\n[T]\nB=2\n", "S", "K",
         "[S]\nA=1\nK=new\n\n[T]\nB=2\n"},
        {"add to an empty section", "[S]\n[T]\n", "S", "K", "[S]\nK=new\n[T]\n"},
        {"add the section", "[T]\nB=2\n", "S", "K", "[T]\nB=2\n[S]\nK=new\n"},
        {"empty file", "", "S", "K", "[S]\nK=new\n"},
        {"keep CRLF", "[S]\r\nA=1\r\n", "S", "K", "[S]\r\nA=1\r\nK=new\r\n"},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::Parse(c.before);
        ASSERT_TRUE(ini.Set(c.section, c.key, "new")) << c.name;
        EXPECT_EQ(ini.Serialise(), c.after) << c.name;
        EXPECT_EQ(ini.Get(c.section, c.key), "new") << c.name;
    }
}

// Each case would come back as something else: "a=b" as key "a", " K" without its blank, ";K" as a
// comment, and a line break would split the entry in two.
TEST(IniFileTest, SetRefusesWhatCouldNotBeReadBack) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "K", "two\nlines"}, {"S", "K", "cr\r"}, {"S", "", "v"},   {"S", " K", "v"},
        {"S", "a=b", "v"},        {"S", ";K", "v"},   {"S", "[K", "v"}, {"", "K", "v"},
        {"S]", "K", "v"},         {"S\n", "K", "v"},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::Parse("[S]\nA=1\n");
        EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
        // A refused Set must not have touched the document.
        EXPECT_EQ(ini.Serialise(), "[S]\nA=1\n");
    }
}

class IniFileOnDiskTest : public ::testing::Test {
  protected:
    test::TempFolder m_temp;
    // Must be declared after m_temp, which it reads while the members are built in order. Path()
    // has to end in a slash, as the name is appended directly.
    std::string m_strPath = m_temp.Path() + "Settings.ini";
};

TEST_F(IniFileOnDiskTest, WriteCreatesRewritesAndLeavesNoTemporaryFiles) {
    // A file that doesn't exist reads like a missing key.
    EXPECT_EQ(ReadIniValue(m_strPath, "S", "K"), std::nullopt);
    ASSERT_TRUE(WriteIniValue(m_strPath, "S", "K", "1"));
    ::chmod(m_strPath.c_str(), 0640);
    // The mode was changed just before, so this write shows that rewriting keeps it at 0640 and
    // keeps key K.
    ASSERT_TRUE(WriteIniValue(m_strPath, "S", "L", "2"));
    EXPECT_EQ(test::ReadText(m_strPath), "[S]\nK=1\nL=2\n");
    EXPECT_EQ(ReadIniValue(m_strPath, "s", "l"), "2");
    EXPECT_EQ(fs::status(m_strPath).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only Settings.ini itself may be in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_temp.Path()), {}), 1);
}

// A file that cannot be read whole is neither read nor overwritten: its other keys would be lost.
TEST_F(IniFileOnDiskTest, OversizedFileIsLeftAlone) {
    std::string big = "[S]\nK=1\n";
    // One byte over the limit. The padding forms a comment line, so the text stays valid and only
    // its size can be the reason for the refusal.
    big.resize(IniFile::kMaxFileSize + 1, ';');
    test::WriteText(m_strPath, big);
    EXPECT_EQ(ReadIniValue(m_strPath, "S", "K"), std::nullopt);
    EXPECT_FALSE(WriteIniValue(m_strPath, "S", "K", "2"));
    EXPECT_EQ(fs::file_size(m_strPath), big.size());
}

TEST_F(IniFileOnDiskTest, WriteFailsWhereNoFileCanBe) {
    // A folder takes the file's name, so no file can be put there.
    fs::create_directory(m_strPath);
    EXPECT_FALSE(WriteIniValue(m_strPath, "S", "K", "1"));
    // The parent folder is missing and isn't created, so the count below still finds one entry,
    // the folder made above.
    EXPECT_FALSE(WriteIniValue(m_temp.Path() + "missing/Settings.ini", "S", "K", "1"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_temp.Path()), {}), 1);
}

}  // namespace
}  // namespace qv
