#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <utility>

#include "presets/preset_file.h"
#include "presets/preset_name.h"
#include "presets/preset_places.h"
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

// The current folder is one of the places: these tests work in a folder of their own.
class PresetPlacesInFolderTest : public PresetPlacesTest {
  protected:
    void SetUp() override {
        PresetPlacesTest::SetUp();
        m_strCwd = m_temp.Path() + "cwd/";
        fs::create_directories(m_strCwd);
        fs::create_directories(DataFolder());
        fs::create_directories(m_strUser);
        m_saved = fs::current_path();
        fs::current_path(m_strCwd);
    }
    void TearDown() override {
        fs::current_path(m_saved);
        PresetPlacesTest::TearDown();
    }

    void Write(const std::string& path, std::int32_t value) {
        PresetFile writer;
        ASSERT_EQ(writer.WritePresetFile(path, Filled(value)), PresetResult::kOk);
    }

    std::string m_strCwd;
    fs::path m_saved;
};

// Whatever the listing shows can be found, loaded and deleted by its name, in every place: the
// existence test and delete look in the data folder too, where saves land.
TEST_F(PresetPlacesInFolderTest, ListingExistenceLoadAndDeleteAgree) {
    Write(m_strCwd + "InCwd.keb", 1);
    Write(DataFolder() + "InData.keb", 2);
    Write(m_strUser + "InUser.keb", 3);

    const std::vector<PresetEntry> listed = ListPresets();
    ASSERT_EQ(listed.size(), 3u);
    const std::pair<std::string, std::int32_t> expected[] = {
        {"InCwd.keb", 1}, {"InData.keb", 2}, {"InUser.keb", 3}};
    const std::string folders[] = {m_strCwd, DataFolder(), m_strUser};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& [name, value] = expected[i];
        EXPECT_EQ(listed[i].fileName, name);
        EXPECT_TRUE(fs::equivalent(listed[i].folder, folders[i])) << listed[i].folder;
        PresetFile data;
        EXPECT_EQ(data.PresetExists(name), 1) << name;
        ASSERT_EQ(data.LoadPreset(name), PresetResult::kOk) << name;
        EXPECT_EQ(data.Values()[0], value);
        EXPECT_EQ(data.DeletePreset(name), PresetResult::kOk) << name;
        EXPECT_FALSE(fs::exists(folders[i] + name)) << name;
        EXPECT_EQ(data.PresetExists(name), 0) << name;
    }
    EXPECT_TRUE(ListPresets().empty());
}

// Whatever name a save takes lands in a file the listing shows, so it can be loaded and
// deleted again; a name that only contains ".keb" is no exception.
TEST_F(PresetPlacesInFolderTest, EverySavedNameIsListed) {
    for (const std::string name : {"Live.kebab", "a.keb.old", "Show.KEB", "Plain"}) {
        PresetFile data;
        ASSERT_EQ(data.SavePreset(name, Filled(4)), PresetResult::kOk) << name;
        const std::vector<PresetEntry> listed = ListPresets();
        ASSERT_EQ(listed.size(), 1u) << name;
        EXPECT_EQ(listed[0].fileName, AddPresetExtension(name));
        EXPECT_TRUE(listed[0].fileName.ends_with(".keb")) << name;
        EXPECT_EQ(data.PresetExists(name), 1) << name;
        EXPECT_EQ(data.LoadPreset(listed[0].fileName), PresetResult::kOk) << name;
        EXPECT_EQ(RemovePresetFile(listed[0].Path()), PresetRemoval::kRemoved) << name;
    }
}

// A name with a folder part stands for that file alone, and names are never patterns.
TEST_F(PresetPlacesInFolderTest, APathOrAPatternNamesNoOtherFile) {
    Write(DataFolder() + "Stage.keb", 1);
    const std::string elsewhere = m_temp.Path() + "elsewhere/Stage";
    PresetFile data;
    EXPECT_EQ(data.PresetExists(elsewhere), 0);
    EXPECT_EQ(data.LoadPreset(elsewhere), PresetResult::kCannotOpen);
    EXPECT_EQ(RemovePreset(elsewhere), PresetRemoval::kMissing);
    EXPECT_EQ(data.PresetExists("St*"), 0);
    EXPECT_EQ(data.PresetExists("Stag?.keb"), 0);
    EXPECT_EQ(RemovePreset("St*"), PresetRemoval::kMissing);
    EXPECT_TRUE(fs::exists(DataFolder() + "Stage.keb"));
    EXPECT_EQ(PresetCandidates(elsewhere), std::vector<std::string>{elsewhere + ".keb"});
}

// Removing one exact file tells a removed file from a missing one and never removes a folder.
TEST_F(PresetPlacesInFolderTest, RemovingOneFileSaysWhatHappened) {
    Write(DataFolder() + "Gone.keb", 1);
    fs::create_directories(DataFolder() + "Folder.keb");
    EXPECT_EQ(RemovePresetFile(DataFolder() + "Gone"), PresetRemoval::kRemoved);
    EXPECT_FALSE(fs::exists(DataFolder() + "Gone.keb"));
    EXPECT_EQ(RemovePresetFile(DataFolder() + "Gone.keb"), PresetRemoval::kMissing);
    EXPECT_EQ(RemovePresetFile(DataFolder() + "Folder.keb"), PresetRemoval::kFailed);
    EXPECT_TRUE(fs::is_directory(DataFolder() + "Folder.keb"));
}

// A folder reached in two ways (here the current folder is the data folder) is listed once.
TEST_F(PresetPlacesInFolderTest, EachFolderIsListedOnce) {
    Write(DataFolder() + "Once.keb", 1);
    fs::current_path(DataFolder());
    EXPECT_EQ(PresetFolders().size(), 2u);
    const std::vector<PresetEntry> listed = ListPresets();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].fileName, "Once.keb");
}

// A save over an older preset whose write fails (here the file size limit cuts it short in both
// folders) keeps the older preset: it is replaced only by a complete new file.
TEST_F(PresetPlacesInFolderTest, AFailedSaveKeepsTheOlderPreset) {
    Write(DataFolder() + "Keep.keb", 1);
    const std::vector<std::uint8_t> before = test::ReadAll(DataFolder() + "Keep.keb");
    PresetResult result;
    {
        const test::FileSizeLimit limit(1000);
        PresetFile data;
        result = data.SavePreset("Keep", Filled(2));
    }
    EXPECT_EQ(result, PresetResult::kCannotCreate);
    EXPECT_EQ(test::ReadAll(DataFolder() + "Keep.keb"), before);
}

TEST(PresetNameTest, NamesThatCannotBeAPresetFileAreRefused) {
    const std::pair<const char*, PresetNameProblem> cases[] = {
        {"Stage", PresetNameProblem::kNone},      {"Stage 2.keb", PresetNameProblem::kNone},
        {"舞台", PresetNameProblem::kNone},       {"a.b", PresetNameProblem::kNone},
        {"", PresetNameProblem::kEmpty},          {"a/b", PresetNameProblem::kSeparator},
        {"a\\b", PresetNameProblem::kSeparator},  {"..", PresetNameProblem::kParent},
        {"a..b", PresetNameProblem::kParent},     {"St*", PresetNameProblem::kWildcard},
        {"St?ge", PresetNameProblem::kWildcard},  {"tab\tin", PresetNameProblem::kControl},
        {"del\x7f", PresetNameProblem::kControl}, {".hidden", PresetNameProblem::kLeadingDot},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(CheckPresetName(name), problem) << name;
    }
}

}  // namespace
}  // namespace qv
