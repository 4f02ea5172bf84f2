#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <utility>

#include "presets/preset_file.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

using Values = std::array<std::int32_t, kPresetValueCount>;

Values Filled(std::int32_t value) {
    Values values{};
    values.fill(value);
    return values;
}

// Preset names without a folder are looked up in the current folder too; these names exist
// nowhere near the test's current folder.
class PresetPlacesTest : public test::FoldersTest {
  protected:
    std::int32_t FirstValueOf(const std::string& path) {
        PresetFile data;
        if (data.ReadPresetFile(path) != PresetResult::kOk) return -1;
        return data.Values()[0];
    }
};

TEST_F(PresetPlacesTest, SaveWritesIntoTheDataFolderAndReplacesTheOldFile) {
    const std::pair<std::string, std::int32_t> saves[] = {{"qv-test-preset", 1},
                                                          {"qv-test-preset.keb", 2}};
    for (const auto& [name, value] : saves) {
        PresetFile data;
        data.SetModel(5000);
        ASSERT_EQ(data.SavePreset(name, Filled(value)), PresetResult::kOk);
        EXPECT_EQ(data.SavedPath(), DataFolder() + name);
    }
    EXPECT_EQ(fs::file_size(DataFolder() + "qv-test-preset.keb"), 1878u);
    EXPECT_EQ(std::distance(fs::directory_iterator(DataFolder()), {}), 1);
    EXPECT_EQ(FirstValueOf(DataFolder() + "qv-test-preset"), 2);
    EXPECT_FALSE(fs::exists(m_strUser));
}

// When the data folder cannot be made, the preset goes to the user folder, whose parents are
// created as well.
TEST_F(PresetPlacesTest, SaveFallsBackToTheUserFolder) {
    const struct {
        const char* name;
        std::function<void()> block;
    } cases[] = {
        {"data folder is a file",
         [&] { test::WriteText(DataFolder().substr(0, DataFolder().size() - 1), "x"); }},
        {"program folder is gone", [&] { fs::remove_all(m_strProgram); }},
    };
    for (const auto& c : cases) {
        c.block();
        PresetFile data;
        ASSERT_EQ(data.SavePreset("qv-test-preset", Filled(3)), PresetResult::kOk) << c.name;
        EXPECT_EQ(data.SavedPath(), m_strUser + "qv-test-preset") << c.name;
        EXPECT_EQ(FirstValueOf(m_strUser + "qv-test-preset.keb"), 3) << c.name;
    }
}

TEST_F(PresetPlacesTest, SaveFailsWhenNeitherFolderCanBeWritten) {
    test::WriteText(m_strProgram + "FileData", "x");
    test::WriteText(m_temp.Path() + "home", "x");
    PresetFile data;
    EXPECT_EQ(data.SavePreset("qv-test-preset", Filled(3)), PresetResult::kCannotCreate);
    EXPECT_EQ(data.SavedPath(), m_strUser + "qv-test-preset");
}

TEST_F(PresetPlacesTest, SaveOfAnEmptyNameTouchesNothing) {
    PresetFile data;
    EXPECT_EQ(data.SavePreset("", Filled(3)), PresetResult::kEmptyName);
    EXPECT_FALSE(fs::exists(DataFolder()));
}

TEST_F(PresetPlacesTest, LoadLooksInTheThreePlacesInTurn) {
    fs::create_directories(DataFolder());
    fs::create_directories(m_strUser);
    PresetFile writer;
    ASSERT_EQ(writer.WritePresetFile(m_temp.Path() + "abs", Filled(10)), PresetResult::kOk);
    ASSERT_EQ(writer.WritePresetFile(DataFolder() + "in-data", Filled(11)), PresetResult::kOk);
    ASSERT_EQ(writer.WritePresetFile(m_strUser + "in-user", Filled(12)), PresetResult::kOk);
    ASSERT_EQ(writer.WritePresetFile(m_strUser + "in-both", Filled(13)), PresetResult::kOk);
    test::WriteText(DataFolder() + "in-both.keb", "damaged");

    const struct {
        std::string name;
        PresetResult result;
        std::int32_t first;
    } cases[] = {
        {m_temp.Path() + "abs", PresetResult::kOk, 10},
        {"in-data", PresetResult::kOk, 11},
        {"in-user.keb", PresetResult::kOk, 12},
        // The first place where a file opens decides, even when it is damaged.
        {"in-both", PresetResult::kChecksumMismatch, 0},
        {"qv-nowhere", PresetResult::kCannotOpen, 0},
        {"", PresetResult::kEmptyName, 0},
    };
    for (const auto& c : cases) {
        PresetFile data;
        EXPECT_EQ(data.LoadPreset(c.name), c.result) << c.name;
        if (c.result == PresetResult::kOk) {
            EXPECT_EQ(data.Values()[0], c.first) << c.name;
        }
    }
}

TEST_F(PresetPlacesTest, DeleteAndExistsLookAsNamedThenInTheUserFolder) {
    fs::create_directories(m_strUser);
    PresetFile data;
    ASSERT_EQ(data.WritePresetFile(m_strUser + "qv-user", Filled(1)), PresetResult::kOk);
    ASSERT_EQ(data.WritePresetFile(m_temp.Path() + "abs", Filled(1)), PresetResult::kOk);

    EXPECT_EQ(data.PresetExists("qv-user"), 1);
    EXPECT_EQ(data.PresetExists(m_temp.Path() + "abs.keb"), 1);
    EXPECT_EQ(data.PresetExists("qv-nowhere"), 0);

    EXPECT_EQ(data.DeletePreset("qv-user"), PresetResult::kOk);
    EXPECT_EQ(data.DeletePreset(m_temp.Path() + "abs"), PresetResult::kOk);
    EXPECT_EQ(data.PresetExists("qv-user"), 0);
    EXPECT_FALSE(fs::exists(m_temp.Path() + "abs.keb"));

    EXPECT_EQ(data.DeletePreset("qv-nowhere"), PresetResult::kOk);
    EXPECT_EQ(data.DeletePreset(""), PresetResult::kEmptyName);
}

// A found file that cannot be removed is reported, and a folder is never removed.
TEST_F(PresetPlacesTest, DeleteReportsAFileItCannotRemove) {
    fs::create_directories(m_strUser + "stuck.keb");
    PresetFile data;
    EXPECT_EQ(data.DeletePreset("stuck"), PresetResult::kCannotCreate);
    EXPECT_TRUE(fs::is_directory(m_strUser + "stuck.keb"));
}

}  // namespace
}  // namespace qv
