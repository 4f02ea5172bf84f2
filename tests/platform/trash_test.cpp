// The desktop's trash: what lands where, under which name, with which record; the trash at the
// top of another file system; and an entry that cannot go stays where it is. The home trash is
// always the test's own ($XDG_DATA_HOME points into a temporary folder).
#include "platform/os/trash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class TrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/qv-trash-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg != nullptr) savedXdg = xdg;
        ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        fs::create_directories(root / "work");
    }
    void TearDown() override {
        if (savedXdg) {
            ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(root);
    }

    fs::path Trash() const { return root / "xdg" / "Trash"; }
    std::string Info(const std::string& name) const {
        return ReadText(Trash() / "info" / (name + ".trashinfo"));
    }
    // A file under the work folder holding its own name.
    std::string Make(const std::string& name) const {
        WriteText(root / "work" / name, name);
        return (root / "work" / name).string();
    }

    fs::path root;
    std::optional<std::string> savedXdg;
};

TEST_F(TrashTest, AFileGoesToTheHomeTrashWithWhereFromAndWhen) {
    EXPECT_EQ(HomeTrashFolder(), (root / "xdg" / "Trash").string() + "/");
    const std::string file = Make("My Set \xC3\xA9.keb");
    const TrashOutcome outcome = MoveToTrash(file);
    ASSERT_EQ(outcome.result, TrashResult::kTrashed) << outcome.reason;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(outcome.trashedAs, (Trash() / "files" / "My Set \xC3\xA9.keb").string());
    EXPECT_EQ(ReadText(outcome.trashedAs), "My Set \xC3\xA9.keb");
    const std::regex record("\\[Trash Info\\]\nPath=" + (root / "work").string() +
                            "/My%20Set%20%C3%A9\\.keb\n" +
                            "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    EXPECT_TRUE(std::regex_match(Info("My Set \xC3\xA9.keb"), record))
        << Info("My Set \xC3\xA9.keb");
    // The trash and its folders are the user's alone.
    for (const fs::path& folder : {Trash(), Trash() / "files", Trash() / "info"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700U) << folder;
    }
    EXPECT_EQ(MoveToTrash(file).result, TrashResult::kMissing);
}

// A name already in the trash (with its record, or a file left there without one) is never
// replaced: the entry takes the next free name.
TEST_F(TrashTest, ANameTakenInTheTrashGivesTheNextFreeOne) {
    ASSERT_EQ(MoveToTrash(Make("Stage.keb")).result, TrashResult::kTrashed);
    WriteText(Trash() / "files" / "Stage.2.keb", "left without a record");
    ASSERT_EQ(MoveToTrash(Make("Stage.keb")).result, TrashResult::kTrashed);
    ASSERT_EQ(MoveToTrash(Make("notes")).result, TrashResult::kTrashed);
    const TrashOutcome again = MoveToTrash(Make("notes"));
    ASSERT_EQ(again.result, TrashResult::kTrashed);

    EXPECT_EQ(ReadText(Trash() / "files" / "Stage.2.keb"), "left without a record");
    EXPECT_FALSE(fs::exists(Trash() / "info" / "Stage.2.keb.trashinfo"));
    EXPECT_EQ(ReadText(Trash() / "files" / "Stage.3.keb"), "Stage.keb");
    EXPECT_THAT(Info("Stage.3.keb"), ::testing::HasSubstr("/work/Stage.keb\n"));
    EXPECT_EQ(again.trashedAs, (Trash() / "files" / "notes.2").string());
    EXPECT_THAT(Info("notes.2"), ::testing::HasSubstr("/work/notes\n"));
}

TEST_F(TrashTest, ALinkIsMovedAndWhatItPointsToStays) {
    const std::string target = Make("Target.keb");
    fs::create_symlink(target, root / "work" / "Link.keb");
    ASSERT_EQ(MoveToTrash((root / "work" / "Link.keb").string()).result, TrashResult::kTrashed);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Trash() / "files" / "Link.keb")));
    EXPECT_EQ(ReadText(target), "Target.keb");
}

// Where no trash can be made, the entry stays and the outcome says why.
TEST_F(TrashTest, AnEntryThatCannotGoStaysWhereItIs) {
    fs::create_directories(root / "xdg");
    WriteText(Trash(), "a file where the trash would be");
    const std::string file = Make("Keep.keb");
    const TrashOutcome outcome = MoveToTrash(file);
    EXPECT_EQ(outcome.result, TrashResult::kFailed);
    EXPECT_THAT(outcome.reason, ::testing::HasSubstr("Trash"));
    EXPECT_EQ(ReadText(file), "Keep.keb");
}

// The trash at the top of a file system: the shared .Trash only as the administrator sets it up
// (a real folder with the sticky bit), otherwise the user's own .Trash-$uid; never a link.
TEST_F(TrashTest, TheTopOfAFileSystemHasTheUsersOwnTrash) {
    const uid_t uid = ::getuid();
    const std::string user = std::to_string(uid);
    const fs::path shared = root / "sticky-elsewhere";
    fs::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        std::string expected;  // below the top; empty: none
    };
    const Case cases[] = {
        {"nothing there yet", [](const fs::path&) {}, ".Trash-" + user + "/"},
        {"a shared sticky .Trash",
         [](const fs::path& top) {
             fs::create_directory(top / ".Trash");
             ::chmod((top / ".Trash").c_str(), 01777);
         },
         ".Trash/" + user + "/"},
        {"a .Trash without the sticky bit",
         [](const fs::path& top) {
             fs::create_directory(top / ".Trash");
             ::chmod((top / ".Trash").c_str(), 0777);
         },
         ".Trash-" + user + "/"},
        {"a .Trash that is a link",
         [&](const fs::path& top) { fs::create_directory_symlink(shared, top / ".Trash"); },
         ".Trash-" + user + "/"},
        {"a .Trash-$uid that is a link",
         [&](const fs::path& top) {
             fs::create_directory_symlink(shared, top / (".Trash-" + user));
         },
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path top = root / ("top" + std::to_string(n++));
        fs::create_directories(top);
        c.prepare(top);
        const std::string trash = TopDirTrashFolder(top.string(), uid);
        EXPECT_EQ(trash, c.expected.empty() ? "" : top.string() + "/" + c.expected) << c.what;
        if (trash.empty()) continue;
        struct stat st {};
        ASSERT_EQ(::lstat(trash.c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_mode & 0777, 0700U) << c.what;
    }
}

// A trash at the top of a file system records the path below that top.
TEST_F(TrashTest, ATopTrashRecordsThePathBelowTheTop) {
    const std::string file = Make("Live Set.keb");
    const std::string trash = TopDirTrashFolder(root.string(), ::getuid());
    ASSERT_FALSE(trash.empty());
    const TrashOutcome outcome = MoveIntoTrash(file, trash, "work/Live Set.keb");
    ASSERT_EQ(outcome.result, TrashResult::kTrashed) << outcome.reason;
    EXPECT_EQ(ReadText(trash + "files/Live Set.keb"), "Live Set.keb");
    EXPECT_THAT(ReadText(trash + "info/Live Set.keb.trashinfo"),
                ::testing::HasSubstr("\nPath=work/Live%20Set.keb\n"));
}

TEST(TrashPath, OnlyUnreservedBytesAndSlashesStayAsTheyAre) {
    EXPECT_EQ(EncodeTrashPath("/a-b_c.d~e/F9"), "/a-b_c.d~e/F9");
    EXPECT_EQ(EncodeTrashPath("/x y%z#?&+=:;,'()[]"),
              "/x%20y%25z%23%3F%26%2B%3D%3A%3B%2C%27%28%29%5B%5D");
    EXPECT_EQ(EncodeTrashPath("\xC3\xA9\n"), "%C3%A9%0A");
}

}  // namespace
}  // namespace qv
