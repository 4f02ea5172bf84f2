// The PC preset list: what it lists, its menu, the name edit with its checks and question, and
// loading and deleting exactly the listed file.
#include <QKeyEvent>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include "presets/preset_places.h"
#include "tests/mode_window/mode_window_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ModeWindowFixture;
using test::WaitUntil;

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
    return test::ReadAll(path);
}

// Every file below the test's folder, for "nothing was touched".
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// With no preset anywhere the list holds one empty row, numbered 1; its menu offers only
// "save to pc" and "browser", below the rows too. "browser" does nothing.
TEST_F(ModeWindowFixture, NoPresetsGiveOneEmptyRowWithItsMenu) {
    Start(kLinkAsleep);
    Open();
    ASSERT_EQ(Presets()->rowCount(), 1);
    EXPECT_EQ(Presets()->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(Presets()->NameAt(0), QString());
    for (const int row : {0, -1}) {
        menus.clear();
        RightClick(Presets(), row, QStringLiteral("browser"));
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].entries,
                  (std::vector<QString>{"save to pc", "load to DSP", "browser", "delete"}));
        EXPECT_TRUE(menus[0].Enabled("save to pc"));
        EXPECT_FALSE(menus[0].Enabled("load to DSP"));
        EXPECT_TRUE(menus[0].Enabled("browser"));
        EXPECT_FALSE(menus[0].Enabled("delete"));
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(requests.empty());

    // Reached anyway, the greyed commands say there is no file.
    Presets()->LoadToDsp(0);
    Presets()->DeleteRow(0);
    EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("No files。"),
                                       QStringLiteral("Delete failed.\n no files!")}));
    EXPECT_TRUE(requests.empty());

    // Without a link nothing can be saved: no edit opens.
    boxes.clear();
    RightClick(Presets(), 0, QStringLiteral("save to pc"));
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("No Device!")});
    EXPECT_FALSE(Presets()->IsEditing());
}

// The current folder, the data folder and the user folder are listed in that order, each by
// name; every row remembers its file's folder, so one name in two folders is two rows.
TEST_F(ModeWindowFixture, TheListShowsEveryPlaceAndEachRowKnowsItsFolder) {
    WritePreset(Cwd() + "Same.keb", 1);
    WritePreset(DataFolder() + "Same.keb", 2);
    WritePreset(DataFolder() + "Band.keb", 3);
    WritePreset(UserFolder() + "Tour.keb", 4);
    // Not presets: hidden, another extension, a folder, a name that only contains ".keb".
    WritePreset(DataFolder() + ".hidden.keb", 5);
    test::WriteText(DataFolder() + "notes.txt", "x");
    fs::create_directories(DataFolder() + "folder.keb");
    test::WriteText(DataFolder() + "a.keb.old", "x");
    Start(kLinkAsleep);
    Open();

    EXPECT_EQ(Names(), (std::vector<QString>{"Same.keb", "Band.keb", "Same.keb", "Tour.keb", ""}));
    const std::string folders[] = {Cwd(), DataFolder(), DataFolder(), UserFolder()};
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(SameFolder(Presets()->FolderOf(row), folders[row])) << row;
        EXPECT_EQ(Presets()->item(row, 0)->text(), QString::number(row + 1));
        EXPECT_EQ(Presets()->item(row, 1)->toolTip(),
                  FromUtf8(Presets()->FolderOf(row)) + Presets()->NameAt(row));
    }
    EXPECT_EQ(Presets()->item(4, 0)->text(), QStringLiteral("5"));

    // A listed preset's menu: everything but "save to pc".
    RightClick(Presets(), 1);
    EXPECT_FALSE(menus.back().Enabled("save to pc"));
    EXPECT_TRUE(menus.back().Enabled("load to DSP"));
    EXPECT_TRUE(menus.back().Enabled("delete"));

    // "load to DSP" names exactly the row's file.
    RightClick(Presets(), 2, QStringLiteral("load to DSP"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].job, DeviceJob::kLoadPreset);
    EXPECT_EQ(requests[0].presetName, Presets()->FolderOf(2) + "Same.keb");
}

// A folder that cannot be read lists nothing, and the others are still listed.
TEST_F(ModeWindowFixture, AnUnreadableFolderListsNothing) {
    WritePreset(UserFolder() + "Tour.keb", 4);
    test::WriteText(Path("program/FileData"), "not a folder");
    const bool root = ::geteuid() == 0;
    if (!root) {
        WritePreset(Cwd() + "Locked.keb", 1);
        ::chmod(Cwd().c_str(), 0);
    }
    Start(kLinkAsleep);
    Open();
    if (!root) ::chmod(Cwd().c_str(), 0755);
    EXPECT_EQ(Names(), (std::vector<QString>{"Tour.keb", ""}));
}

// A name already used in any of the places asks first; Cancel leaves the cell empty and writes
// nothing; OK saves (over the data folder's file) and adds the next empty row.
TEST_F(ModeWindowFixture, AnExistingNameIsAskedAboutFirst) {
    WritePreset(Cwd() + "InCwd.keb", 7);
    WritePreset(DataFolder() + "InData.keb", 7);
    WritePreset(UserFolder() + "InUser.keb", 7);
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open();
    ASSERT_EQ(Names(), (std::vector<QString>{"InCwd.keb", "InData.keb", "InUser.keb", ""}));
    const int emptyRow = 3;

    answer = kAnswerCancel;
    for (int row = 0; row < 3; ++row) {
        const QString name = Presets()->NameAt(row).chopped(4);
        const std::string file = Presets()->FolderOf(row) + Presets()->NameAt(row).toStdString();
        const auto before = Bytes(file);
        boxes.clear();
        TypeName(emptyRow, name);
        ASSERT_EQ(boxes.size(), 1u) << row;
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(boxes[0].text,
                  name + QStringLiteral(".keb\nFile already exists!\n Whether or not covered!"));
        EXPECT_EQ(Presets()->NameAt(emptyRow), QString()) << row;
        EXPECT_EQ(Presets()->rowCount(), emptyRow + 1);
        EXPECT_EQ(Bytes(file), before);
    }
    EXPECT_TRUE(requests.empty());

    answer = kAnswerOk;
    boxes.clear();
    const auto before = Bytes(DataFolder() + "InData.keb");
    TypeName(emptyRow, QStringLiteral("InData.keb"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].job, DeviceJob::kSavePreset);
    EXPECT_EQ(requests[0].presetName, "InData.keb");
    EXPECT_EQ(Presets()->NameAt(emptyRow), QStringLiteral("InData.keb"));
    ASSERT_EQ(Presets()->rowCount(), emptyRow + 2);
    EXPECT_EQ(Presets()->item(emptyRow + 1, 0)->text(), QString::number(emptyRow + 2));
    EXPECT_EQ(Presets()->NameAt(emptyRow + 1), QString());

    // The save replaces the data folder's file; the list then shows the files as they are.
    ASSERT_TRUE(WaitUntil([&] { return !outcomes.empty(); }));
    EXPECT_TRUE(outcomes[0].Done());
    EXPECT_NE(Bytes(DataFolder() + "InData.keb"), before);
    EXPECT_EQ(Names(), (std::vector<QString>{"InCwd.keb", "InData.keb", "InUser.keb", ""}));
}

// Names that would leave the preset folders, act as wildcards, hide the file or hold control
// characters are refused before any file is touched.
TEST_F(ModeWindowFixture, BadNamesAreRefusedBeforeAnyFileIsTouched) {
    WritePreset(DataFolder() + "Stage.keb", 7);
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open();
    const std::vector<std::string> before = FilesUnder(Path(""));
    const QString names[] = {"a/b",  "../up",   "..",   "Sta*",    "Stag?",
                             "a\\b", "tab\tin", ".dot", "bell\x07"};
    for (const QString& name : names) {
        boxes.clear();
        TypeName(1, name);
        ASSERT_EQ(boxes.size(), 1u) << name.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("may not contain")))
            << boxes[0].text.toStdString();
        EXPECT_EQ(Presets()->NameAt(1), QString());
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(FilesUnder(Path("")), before);
}

// Delete removes exactly the row's file, wherever it lies, and reports a file that is gone.
TEST_F(ModeWindowFixture, DeleteRemovesExactlyTheRowsFile) {
    WritePreset(Cwd() + "Same.keb", 1);
    WritePreset(DataFolder() + "Same.keb", 2);
    WritePreset(UserFolder() + "Tour.keb", 3);
    WritePreset(DataFolder() + "Gone.keb", 4);
    Start(kLinkAsleep);
    Open();
    ASSERT_EQ(Names(), (std::vector<QString>{"Same.keb", "Gone.keb", "Same.keb", "Tour.keb", ""}));

    RightClick(Presets(), 2, QStringLiteral("delete"));  // the data folder's Same
    EXPECT_FALSE(fs::exists(DataFolder() + "Same.keb"));
    EXPECT_TRUE(fs::exists(Cwd() + "Same.keb"));
    RightClick(Presets(), 2, QStringLiteral("delete"));  // Tour, in the user folder
    EXPECT_FALSE(fs::exists(UserFolder() + "Tour.keb"));
    EXPECT_EQ(Names(), (std::vector<QString>{"Same.keb", "Gone.keb", ""}));

    fs::remove(DataFolder() + "Gone.keb");
    RightClick(Presets(), 1, QStringLiteral("delete"));
    EXPECT_EQ(BoxTexts(), (QStringList{"Successfully delete!", "Successfully delete!",
                                       "Delete failed.\n no files!"}));
    EXPECT_EQ(Names(), (std::vector<QString>{"Same.keb", ""}));
    EXPECT_TRUE(fs::exists(Cwd() + "Same.keb"));
}

// Delete moves the row's file to the desktop's trash, from where the file manager can put it
// back: its bytes, where it came from (%-encoded) and when. A second file of the same name takes
// a name of its own there.
TEST_F(ModeWindowFixture, DeleteMovesTheFileToTheDesktopsTrash) {
    const std::string name = "Live Set \xC3\xA9.keb";  // a blank and a non-ASCII letter
    WritePreset(Cwd() + name, 1);
    WritePreset(DataFolder() + name, 2);
    const std::string cwdFile = (fs::current_path() / name).string();
    const std::vector<std::uint8_t> cwdBytes = Bytes(cwdFile);
    const std::vector<std::uint8_t> dataBytes = Bytes(DataFolder() + name);
    Start(kLinkAsleep);
    Open();
    ASSERT_EQ(Names().size(), 3u);

    RightClick(Presets(), 1, QStringLiteral("delete"));  // the data folder's
    RightClick(Presets(), 0, QStringLiteral("delete"));  // the current folder's
    EXPECT_EQ(BoxTexts(), (QStringList{"Successfully delete!", "Successfully delete!"}));
    EXPECT_EQ(Names(), (std::vector<QString>{""}));
    EXPECT_FALSE(fs::exists(cwdFile));

    struct Trashed {
        std::string as, from;
        std::vector<std::uint8_t> bytes;
    };
    const Trashed trashed[] = {{name, DataFolder() + name, dataBytes},
                               {"Live Set \xC3\xA9.2.keb", cwdFile, cwdBytes}};
    const std::string trash = Path("xdg/Trash/");
    for (const Trashed& t : trashed) {
        EXPECT_EQ(Bytes(trash + "files/" + t.as), t.bytes) << t.as;
        const QString info =
            QString::fromStdString(test::ReadText(trash + "info/" + t.as + ".trashinfo"));
        const QString path = QString::fromLatin1(
            QUrl::toPercentEncoding(QString::fromStdString(t.from), QByteArrayLiteral("/")));
        const QRegularExpression expected(
            QStringLiteral("^\\[Trash Info\\]\nPath=") + QRegularExpression::escape(path) +
            QStringLiteral("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"));
        EXPECT_TRUE(expected.match(info).hasMatch()) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Live%20Set%20%C3%A9"))) << info.toStdString();
    }
}

// A file that cannot go to the trash stays where it is, listed, and the user is told so.
TEST_F(ModeWindowFixture, AFileThatCannotGoToTheTrashStays) {
    WritePreset(DataFolder() + "Keep.keb", 1);
    fs::create_directories(Path("xdg"));
    test::WriteText(Path("xdg/Trash"), "a file where the trash would be");
    Start(kLinkAsleep);
    Open();
    RightClick(Presets(), 0, QStringLiteral("delete"));
    EXPECT_TRUE(fs::exists(DataFolder() + "Keep.keb"));
    EXPECT_EQ(Names(), (std::vector<QString>{"Keep.keb", ""}));
    EXPECT_EQ(BoxTexts(), (QStringList{QString::fromStdString(
                              "Delete failed: the file could not be moved to the trash and is "
                              "left where it is.\n" +
                              DataFolder() + "Keep.keb")}));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Enter takes the typed name; Escape, another window coming forward or the edit's own menu do
// not, and closing the window forgets the edit.
TEST_F(ModeWindowFixture, TheNameEditEndsOnlyWhenTheUserLeavesIt) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open();
    const auto edit = [&](const QString& name) {
        RightClick(Presets(), 0, QStringLiteral("save to pc"));
        QLineEdit* editor = Presets()->Editor();
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) editor->setText(name);
        return editor;
    };
    const auto send = [](QWidget* to, QEvent&& event) {
        QApplication::sendEvent(to, &event);
        test::Flush();
    };

    QLineEdit* editor = edit(QStringLiteral("Kept"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ControlId(editor), PresetList::kEditId);
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        send(editor, QFocusEvent(QEvent::FocusOut, reason));
        EXPECT_TRUE(Presets()->IsEditing()) << reason;
    }
    send(editor, QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(Presets()->IsEditing());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Presets()->NameAt(0), QString());

    editor = edit(QStringLiteral("Closed"));
    ASSERT_NE(editor, nullptr);
    window->close();
    EXPECT_FALSE(Presets()->IsEditing());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(boxes.empty());

    window->show();
    editor = edit(QStringLiteral("Entered"));
    ASSERT_NE(editor, nullptr);
    send(editor, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(Presets()->IsEditing());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].presetName, "Entered.keb");

    // A right click below the rows ends the edit first; its menu is then the new empty row's.
    RightClick(Presets(), -1, QStringLiteral("save to pc"));
    ASSERT_TRUE(Presets()->IsEditing());
    Presets()->Editor()->setText(QStringLiteral("Clicked"));
    RightClick(Presets(), -1, QStringLiteral("save to pc"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].presetName, "Clicked.keb");
    ASSERT_TRUE(Presets()->IsEditing());
    EXPECT_EQ(Presets()->NameAt(Presets()->rowCount() - 2), QStringLiteral("Clicked.keb"));
    Presets()->CancelEditing();
}

}  // namespace
}  // namespace qv
