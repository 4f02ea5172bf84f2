// What a user overlaps in the PC preset list: a save ending while a box or a menu about a row is
// open (its outcome arrives inside the box's or the menu's event loop), and commands on a row
// whose save has not told yet where its file went.
#include "tests/mode_window/mode_window_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ModeWindowFixture;
using test::ShownBox;
using test::WaitUntil;

// A save of B ends (it fails: no preset folder can be written) while a box about the next typed
// name is open: its notice comes on top of the box, and its outcome asks for a refresh inside
// the box's loop. Whatever the answer, the list stays whole: the answer acts on the rows as the
// box left them, then the list shows the files as they are.
TEST_F(ModeWindowFixture, ASaveEndingWhileANameBoxIsOpenLeavesTheListWhole) {
    WritePreset(Cwd() + "A.keb", 1);
    test::WriteText(Path("program/FileData"), "not a folder");
    test::WriteText(Path("user"), "not a folder");
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open();
    holdOutcomes = true;
    ASSERT_EQ(Names(), (std::vector<QString>{"A.keb", ""}));

    const struct {
        const char* typed;
        int answer;
        const char* openBox;  // the box during which B's outcome arrives
        bool saved;
    } cases[] = {
        {"A", kAnswerCancel, "File already exists!", false},
        {"bad/name", kAnswerOk, "may not contain", false},
        {"A", kAnswerOk, "File already exists!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        requests.clear();
        TypeName(1, QStringLiteral("B"));
        ASSERT_EQ(Names(), (std::vector<QString>{"A.keb", "B.keb", ""}));

        // The box stays open until B's save has ended (its "Save Failed!" comes inside the box
        // unless the save was quicker than the typing), then B's outcome lands in it.
        bool deliveredInside = false;
        boxOpenUntil = [&](const ShownBox& box) {
            if (!box.text.contains(QString::fromUtf8(c.openBox))) return true;
            if (heldOutcomes.empty()) return false;
            EXPECT_FALSE(heldOutcomes[0].Done());
            DeliverHeldOutcomes();
            deliveredInside = true;
            return true;
        };
        answer = c.answer;
        TypeName(2, QString::fromUtf8(c.typed));
        boxOpenUntil = [](const ShownBox&) { return true; };
        EXPECT_TRUE(deliveredInside);

        if (c.saved) {
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1].presetName, "A.keb");
            // B's row went with its failed save; A's waits for its own.
            EXPECT_EQ(Names(), (std::vector<QString>{"A.keb", "A.keb", ""}));
            ASSERT_TRUE(WaitUntil([&] { return heldOutcomes.size() == 1; }));
            DeliverHeldOutcomes();
        } else {
            EXPECT_EQ(requests.size(), 1u);
        }
        EXPECT_EQ(Names(), (std::vector<QString>{"A.keb", ""}));
    }
}

// A row named in the window stands for the file its save wrote, which it learns from the save's
// outcome: until then "load to DSP" and "delete" are greyed on it and, reached anyway, touch
// nothing. Here the name is also a preset of the current folder, which the save leaves alone.
TEST_F(ModeWindowFixture, ARowNamedHereActsOnlyOnTheFileItsSaveWrote) {
    WritePreset(Cwd() + "Show.keb", 1);
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open();
    holdOutcomes = true;
    TypeName(1, QStringLiteral("Show"));  // the overwrite question, answered OK
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(Names(), (std::vector<QString>{"Show.keb", "Show.keb", ""}));
    // The save has written its file; the window has not heard of it yet.
    ASSERT_TRUE(WaitUntil([&] { return heldOutcomes.size() == 1; }));
    ASSERT_TRUE(fs::exists(DataFolder() + "Show.keb"));

    boxes.clear();
    RightClick(Presets(), 1, QStringLiteral("delete"));
    EXPECT_FALSE(menus.back().Enabled("load to DSP"));
    EXPECT_FALSE(menus.back().Enabled("delete"));
    Presets()->LoadToDsp(1);
    Presets()->DeleteRow(1);
    EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("No files。"),
                                       QStringLiteral("Delete failed.\n no files!")}));
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(fs::exists(Cwd() + "Show.keb"));
    EXPECT_TRUE(fs::exists(DataFolder() + "Show.keb"));

    // The outcome arrives while the next name is being typed, when the rows are not rebuilt:
    // the row learns its file at once, and delete removes exactly that file. (The refresh after
    // the delete above lists the data folder's new file already, so the named row is now the
    // one above the empty row.)
    const int named = Presets()->rowCount() - 2;
    ASSERT_EQ(Presets()->NameAt(named), QStringLiteral("Show.keb"));
    EXPECT_EQ(Presets()->FolderOf(named), std::string());
    RightClick(Presets(), named + 1, QStringLiteral("save to pc"));
    ASSERT_TRUE(Presets()->IsEditing());
    DeliverHeldOutcomes();
    EXPECT_EQ(Presets()->FolderOf(named), DataFolder());
    Presets()->DeleteRow(named);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Successfully delete!"));
    EXPECT_FALSE(fs::exists(DataFolder() + "Show.keb"));
    EXPECT_TRUE(fs::exists(Cwd() + "Show.keb"));
}

// A save lands a file listed above the row whose menu is open, and its outcome refreshes the
// list inside the menu's loop: the chosen command still acts on the row the menu was opened on.
TEST_F(ModeWindowFixture, AMenusCommandActsOnTheRowItWasOpenedOn) {
    WritePreset(DataFolder() + "B.keb", 2);
    WritePreset(DataFolder() + "X.keb", 3);
    Start(kLinkAsleep);
    Open();
    ASSERT_EQ(Names(), (std::vector<QString>{"B.keb", "X.keb", ""}));

    bool told = false;
    menuOpenUntil = [&] {
        if (!told) {
            WritePreset(DataFolder() + "A.keb", 1);
            JobOutcome saved;
            saved.request = JobRequest::SavePreset("A.keb");
            saved.savedPath = DataFolder() + "A.keb";
            dialog->Host().JobFinished(saved);
            told = true;
        }
        return !outcomes.empty();
    };
    RightClick(Presets(), 1, QStringLiteral("delete"));  // X
    EXPECT_FALSE(fs::exists(DataFolder() + "X.keb"));
    EXPECT_TRUE(fs::exists(DataFolder() + "B.keb"));
    EXPECT_EQ(Names(), (std::vector<QString>{"A.keb", "B.keb", ""}));
}

}  // namespace
}  // namespace qv
