/*
 * Checks where the program and user folders are found, how overrides replace them, and how folders
 * and files are made and looked up. Each test works in a temporary folder of its own. Folder names
 * come back with a closing slash, so callers can append a file name directly.
 */
#include "platform/os/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

namespace fs = std::filesystem;

class Folders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart; a leftover folder
        // with the same id is cleared first.
        root = fs::temp_directory_path() / ("qv_folders_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Overrides outlive a test, so they are dropped here even if the test stopped early.
        OverrideFolders(std::nullopt, std::nullopt);
        fs::remove_all(root);
    }
    std::string Path(const std::string& rel) const { return (root / rel).string(); }
    void Touch(const std::string& rel) const { std::ofstream(root / rel) << "x"; }

    fs::path root;
};

TEST_F(Folders, ProgramFolderIsTheExecutablesFolder) {
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // Because of the closing slash, parent_path() on the left only removes that slash, while on
    // the right it removes the program's name.
    EXPECT_EQ(fs::path(folder).parent_path(), fs::canonical("/proc/self/exe").parent_path());
}

TEST_F(Folders, UserFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    EXPECT_EQ(GetUserFolder(), root.string() + "/QV418N/");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // only absolute paths count
    EXPECT_NE(GetUserFolder().find("/.local/share/QV418N/"), std::string::npos);
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(Folders, OverridesWinUntilCleared) {
    // One path lacks the closing slash and one has it: the first gains a slash, the second doesn't
    // get another.
    OverrideFolders(Path("prog"), Path("user/"));
    EXPECT_EQ(GetProgramFolder(), Path("prog") + "/");
    EXPECT_EQ(GetUserFolder(), Path("user/"));
    OverrideFolders(std::nullopt, std::nullopt);
    EXPECT_NE(GetProgramFolder(), Path("prog") + "/");
}

TEST_F(Folders, MakeFolderCreatesOneLevelOnly) {
    EXPECT_TRUE(MakeFolder(Path("a/")));
    EXPECT_TRUE(FolderExists(Path("a/")));
    EXPECT_TRUE(FolderExists(Path("a")));
    // Fails because "b" doesn't exist yet; MakeFolderPath makes both levels.
    EXPECT_FALSE(MakeFolder(Path("b/c")));
    EXPECT_TRUE(MakeFolderPath(Path("b/c/")));
    EXPECT_TRUE(FolderExists(Path("b/c")));
    Touch("file");
    EXPECT_FALSE(FolderExists(Path("file")));
    EXPECT_FALSE(MakeFolderPath(Path("file/sub")));
    EXPECT_FALSE(FolderExists(""));
}

// Square brackets stand for themselves. Read as a character set, "Live [A].keb" would match "Live
// A.keb", which must not be found.
TEST_F(Folders, FileExistsTakesStarAndQuestionMarkAsWildcardsOnly) {
    Touch("Live [A].keb");
    Touch("show1.keb");
    EXPECT_TRUE(FileExists(Path("Live [A].keb")));
    EXPECT_TRUE(FileExists(Path("*.keb")));
    EXPECT_TRUE(FileExists(Path("Live [A]*")));
    EXPECT_TRUE(FileExists(Path("show?.keb")));
    EXPECT_FALSE(FileExists(Path("Live A.keb")));
    EXPECT_FALSE(FileExists(Path("*.kes")));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace qv
