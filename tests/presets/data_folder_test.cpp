#include "presets/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>

#include "presets/preset_file.h"
#include "presets/settings.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public test::FoldersTest {
  protected:
    // What the install puts beside the program folder.
    void Install() {
        const fs::path marker = fs::path(m_strProgram) / InstalledMarker();
        fs::create_directories(marker.parent_path());
        test::WriteText(marker.string(), "<component/>");
    }
};

TEST_F(DataFolderTest, PortableCopiesKeepFileDataInstalledOnesTheUserFolder) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool installed;
        bool beside;  // FileData/ beside the program, else the user folder
    } cases[] = {
        {"build tree", [] {}, false, true},
        {"installed", [&] { Install(); }, true, false},
        {"installed, with an old FileData/",
         [&] {
             Install();
             fs::create_directories(DataFolder());
         },
         true, true},
        {"program folder gone", [&] { fs::remove_all(m_strProgram); }, true, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(m_temp.Path());
        fs::create_directories(m_strProgram);
        c.arrange();
        EXPECT_EQ(IsInstalledCopy(), c.installed) << c.name;
        EXPECT_EQ(GetDataFolder(), c.beside ? DataFolder() : m_strUser) << c.name;
    }
}

// Root may write anywhere, so only a normal user sees a read-only program folder.
TEST_F(DataFolderTest, AProgramFolderTheUserCannotWriteIsAnInstalledOne) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::permissions(m_strProgram, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(IsInstalledCopy());
    EXPECT_EQ(GetDataFolder(), m_strUser);
    fs::permissions(m_strProgram, fs::perms::owner_all);
}

// An installed copy run on a fresh account: presets and settings land in the user folder at the
// first attempt and the program folder is left as the package made it.
TEST_F(DataFolderTest, AnInstalledCopyStoresEverythingInTheUserFolder) {
    Install();
    std::array<std::int32_t, kPresetValueCount> values{};
    values[0] = 42;
    PresetFile saver;
    saver.SetModel(5000);
    ASSERT_EQ(saver.SavePreset("qv-installed", values), PresetResult::kOk);
    EXPECT_EQ(saver.SavedPath(), m_strUser + "qv-installed");
    ASSERT_TRUE(Settings().SetLanguage(1));
    EXPECT_EQ(test::ReadText(m_strUser + "Language.ini"), "[QV418N]\nLanguage=1\n");

    EXPECT_EQ(Settings().Language(), 1);
    PresetFile loader;
    ASSERT_EQ(loader.LoadPreset("qv-installed"), PresetResult::kOk);
    EXPECT_EQ(loader.Values()[0], 42);
    EXPECT_EQ(PresetFile().PresetExists("qv-installed"), 1);
    EXPECT_TRUE(fs::is_empty(m_strProgram));
}

}  // namespace
}  // namespace qv
