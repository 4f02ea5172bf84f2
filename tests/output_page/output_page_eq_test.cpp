// The output page's EQ exchange: the response graph's right-click menu, imports from the
// clipboard and from files through the fidelity report, exports and copies, with every dialog
// answered by the test.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>
#include <functional>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/eq_text_writer.h"
#include "eq_exchange/output_eq.h"
#include "pages/eq_exchange_menu.h"
#include "pages/eq_file_dialog.h"
#include "pages/eq_fit_dialog.h"
#include "pages/eq_import_dialog.h"
#include "pages/fit_preview.h"
#include "params/encodings.h"
#include "params/page_items.h"
#include "platform/ui/ui_text.h"
#include "tests/output_page/eq_text_sample.h"
#include "tests/output_page/page_fixture.h"

namespace qv::test {
namespace {

namespace eqx = eq_exchange;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// What the import dialog showed when it was answered.
struct ShownDialog {
    // Copies of the dialog's texts, taken inside the hook so that tests can check them after the
    // dialog has closed. `joint` is empty when the dialog shows no Joint note.
    QString title, heading, joint, report;
    bool itemsBeforeAnswer = false;  // anything was reported before the answer
};

// The items an import of `text` into output group `group` reports, with their values: one for
// every slot the client's import writes.
std::vector<SentItem> ItemsOf(const std::string& text, int group) {
    // Uses the import's own reading and planning, so a comparison with it checks the way through
    // the page, not the encoding of the values. `text` must be readable, as the reader's result is
    // taken without a look at errors.
    const eqx::ImportPlan plan = eqx::PlanImport(eqx::ReadEqText(text).eq);
    std::vector<SentItem> items;
    for (const auto& [slot, value] : eqx::ImportSlotValues(plan, group)) {
        const SlotTarget target = TargetForSlot(slot);
        EXPECT_EQ(target.page, group);
        // The order of the slots is kept, and tests compare whole lists, so the page must report
        // in the same order.
        items.push_back({target.item, value});
    }
    return items;
}

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string.
std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The import dialog, the file dialogs and the menu are answered here.
class EqExchangeTest : public OutputPageTest {
  protected:
    void SetUp() override {
        OutputPageTest::SetUp();
        // `items` is looked at while the dialog is still unanswered, which shows whether the page
        // reported anything too early. The return value stands for OK or Cancel.
        SetEqImportDialogHook([this](EqImportDialog& dialog) {
            dialogs.push_back({dialog.windowTitle(), dialog.Heading(), dialog.JointNote(),
                               dialog.Report(), !host->items.empty()});
            return acceptImport;
        });
        // An empty `fileAnswer` stands for a cancelled file dialog. The request is kept so that
        // tests can see its filters and whether it was for saving.
        SetEqFileDialogHook([this](const EqFileRequest& request) -> std::optional<EqFileAnswer> {
            fileRequests.push_back(request);
            return fileAnswer;
        });
        // Picks the entry named by `menuChoice` in place of the user; with `kNone` nothing is
        // picked.
        SetEqMenuHook([this](EqExchangeMenu& menu, const QPoint&) -> QAction* {
            ++menusOpened;
            return menu.Entry(menuChoice);
        });
        // The clipboard is shared by the whole process, so a text left by an earlier test is
        // removed.
        SetClipboard("");
    }
    void TearDown() override {
        // The hooks capture this fixture and would outlive it if they were not cleared.
        SetEqImportDialogHook({});
        SetEqFileDialogHook({});
        SetEqMenuHook({});
        OutputPageTest::TearDown();
    }

    // `sendEvent` returns after the event is handled, so the menu, the picked entry and any dialog
    // it opens are through when this returns. Set `menuChoice` and the answers before the call.
    void RightClick(QPoint pos) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, graph()->mapToGlobal(pos));
        QApplication::sendEvent(graph(), &event);
    }
    // A spot of the plot where no marker is.
    QPoint Blank() const { return QPoint(graph()->width() / 2, graph()->height() - 30); }

    std::vector<ShownDialog> dialogs;
    bool acceptImport = true;
    std::vector<EqFileRequest> fileRequests;
    // Unset at the start, so a test that needs a file has to name one first.
    std::optional<EqFileAnswer> fileAnswer;
    int menusOpened = 0;
    EqExchangeMenu::Choice menuChoice = EqExchangeMenu::Choice::kNone;
    // Removes itself and its files at the end of the test.
    QTemporaryDir folder;
};

class EqExchangeOut2Test : public EqExchangeTest {
  protected:
    // Groups count from 0, so 1 is output 2.
    int Group() const override { return 1; }
};

TEST_F(EqExchangeTest, TheGraphsRightClickOpensTheMenuInEachLanguage) {
    struct Case {
        int language;
        std::vector<QString> entries;
    };
    const Case cases[] = {
        {kSimplifiedChinese, {"导入 EQ…", "导出 EQ…", "复制 EQ 文本", "粘贴 EQ", "拟合测量曲线…"}},
        {kTraditionalChinese, {"導入 EQ…", "導出 EQ…", "複製 EQ 文本", "粘貼 EQ", "擬合測量曲線…"}},
        {kEnglish,
         {"Import EQ…", "Export EQ…", "Copy EQ as text", "Paste EQ", "Fit to measurement…"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(textLanguage.Set(c.language));
        // Refreshes the page's texts after the language change; the menu is then opened again and
        // its entries are compared in their order.
        page()->ApplyItemText(106);
        const int before = menusOpened;
        RightClick(Blank());
        EXPECT_EQ(menusOpened, before + 1);
        std::vector<QString> shown;
        for (const QAction* action : page()->EqMenu()->actions()) {
            if (!action->isSeparator()) shown.push_back(action->text());
        }
        EXPECT_EQ(shown, c.entries) << c.language;
    }
    // Nothing was picked: nothing happened.
    EXPECT_TRUE(host->items.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(fileRequests.empty());
}

// A right-click during a drag would take the mouse from it; the drag goes on as before.
TEST_F(EqExchangeTest, ARightClickDuringADragLeavesTheDragAlone) {
    // Bands start at graph point 2, so point 5 is band 3 counted from 0.
    constexpr int kBand3Point = 5;
    const QPoint from = graph()->MarkerCentre(kBand3Point);
    Press(graph(), from);
    Move(graph(), from + QPoint(10, -20), Qt::LeftButton);
    RightClick(from + QPoint(10, -20));
    // The ignored right-click must also leave the dragged point as it is, or the next move would
    // no longer carry the marker along.
    EXPECT_EQ(menusOpened, 0);
    EXPECT_EQ(graph()->DraggedPoint(), kBand3Point);
    Move(graph(), from + QPoint(20, -40), Qt::LeftButton);
    Release(graph(), from + QPoint(20, -40));
    EXPECT_EQ(graph()->DraggedPoint(), -1);
    EXPECT_GT(graph()->Gain10(kBand3Point), 0);
    // Press, two moves: three reports of band 3, as any drag.
    EXPECT_EQ(TakeItems().size(), 12U);

    // Once the drag is over the menu opens again.
    RightClick(Blank());
    EXPECT_EQ(menusOpened, 1);
}

// Follows one paste from the menu to the page: the dialog comes up before anything is reported,
// and OK then sends the items. The values are checked at the host and again in the controls, as
// either side could be right without the other.
TEST_F(EqExchangeOut2Test, PasteAppliesTheChosenOutputsBandsThroughThePageItemsAfterOk) {
    SetClipboard(kThreeBands);
    menuChoice = EqExchangeMenu::Choice::kPaste;
    RightClick(Blank());

    ASSERT_EQ(dialogs.size(), 1U);
    const ShownDialog& shown = dialogs[0];
    EXPECT_FALSE(shown.itemsBeforeAnswer);
    EXPECT_EQ(shown.title, QStringLiteral("Paste EQ"));
    EXPECT_EQ(shown.heading, QStringLiteral("These filters go to output 2. Nothing is sent to the "
                                            "processor before OK."));
    EXPECT_TRUE(shown.joint.isEmpty());
    EXPECT_THAT(shown.report.toStdString(), StartsWith("Parametric EQ text for output 2:\n"));
    EXPECT_THAT(shown.report.toStdString(), HasSubstr("20 kHz: 0.000 dB\n"));

    // Every band and the high pass, as the client would write them, read back from the page.
    EXPECT_EQ(TakeItems(), ItemsOf(kThreeBands, 1));
    for (const std::uintptr_t number : host->pageNumbers) EXPECT_EQ(number, 1U);
    // The strips, the graph and the crossover controls show the same.
    EXPECT_EQ(strip(0)->Type(), 6);
    EXPECT_EQ(strip(0)->FieldText(0), QStringLiteral("4.5"));
    EXPECT_EQ(graph()->Shape(2), 6);
    EXPECT_EQ(graph()->Gain10(2), 45);
    EXPECT_DOUBLE_EQ(graph()->Frequency(4), 10225.0);
    EXPECT_EQ(graph()->Shape(4), 5);
    EXPECT_EQ(list(1)->CurSel(), 1);  // 12 dB/Oct
    EXPECT_EQ(graph()->HighPassCode(), 8);
    EXPECT_DOUBLE_EQ(edit(0)->GetValue(), 80.2);
    EXPECT_DOUBLE_EQ(strip(5)->GetField(0, 0), 0.0);  // a band the file does not fill
    EXPECT_TRUE(boxes.empty());
}

// A file with no crossover lines leaves the output's crossovers as they are, and the report names
// them as they stay, an "off" one too.
TEST_F(EqExchangeTest, AFileWithoutCrossoversLeavesThemAndTheReportNamesThem) {
    namespace pi = page_item;
    // The values are set on the page directly. The low-pass frequency 8072 has no 0x8000 added and
    // so means whole Hz, as the report's "8072 Hz" confirms.
    page()->SetItemValue(pi::kHighPassKind, 64);  // off
    page()->SetItemValue(pi::kLowPassKind, 25);   // Linkwitz-Riley 24 dB/Oct
    page()->SetItemValue(pi::kLowPassFreq, 8072);
    const eqx::OutputEq before = page()->ShownEq();
    SetClipboard("Filter 1: ON PK Fc 990 Hz Gain -5.3 dB Q 1.40\n");
    page()->PasteEq();

    ASSERT_EQ(dialogs.size(), 1U);
    const std::string report = dialogs[0].report.toStdString();
    EXPECT_THAT(report, HasSubstr("\n  the file sets no high-pass crossover: the output's stays as "
                                  "it is, off\n"));
    EXPECT_THAT(report, HasSubstr("\n  the file sets no low-pass crossover: the output's stays as "
                                  "it is, Linkwitz-Riley 24 dB/Oct at 8072 Hz\n"));
    const eqx::OutputEq after = page()->ShownEq();
    EXPECT_EQ(after.highPass, before.highPass);
    EXPECT_EQ(after.lowPass, before.lowPass);
    // Equal crossovers before and after would not reveal a rewrite with the same values, so the
    // reported items are searched for crossover items as well.
    for (const SentItem& sent : TakeItems()) {
        EXPECT_TRUE(sent.item != pi::kHighPassKind && sent.item != pi::kHighPassFreq &&
                    sent.item != pi::kLowPassKind && sent.item != pi::kLowPassFreq)
            << sent.item;
    }
}

// One dialog was shown, which proves that the paste got as far as the question and that the Cancel
// is what kept the EQ unchanged.
TEST_F(EqExchangeTest, CancelChangesNothing) {
    const eqx::OutputEq before = page()->ShownEq();
    SetClipboard(kThreeBands);
    acceptImport = false;
    page()->PasteEq();
    EXPECT_EQ(dialogs.size(), 1U);
    EXPECT_TRUE(host->items.empty());
    EXPECT_EQ(page()->ShownEq(), before);
    EXPECT_EQ(graph()->Gain10(2), 0);
}

TEST_F(EqExchangeTest, ABadPasteShowsItsMessageNamingTheLineAndChangesNothing) {
    struct Case {
        std::string text;
        int language;
        QString message;
    };
    const Case cases[] = {
        {"Filter 1: ON PK Fc 1 kHz Gain 1 dB Q 1\nFilter 2: ON PK Fc abc Hz Gain 1 dB Q 1",
         kEnglish,
         "The EQ text was not imported; nothing was changed.\nline 2: Fc needs a number, not "
         "'abc'"},
        {"Filter 1: ON PK Fc abc Hz Gain 1 dB Q 1", kSimplifiedChinese,
         "未导入该 EQ 文本，没有做任何更改。\n第 1 行：Fc 后面应是数字，而不是“abc”"},
        {"Filter 1: ON PK Fc 1 kHz Gain 1,5 dB Q 1", kTraditionalChinese,
         "未導入該 EQ 文本，沒有做任何更改。\n第 1 行：Gain 的數值「1,5」用了小數逗號；請寫成 1.5"},
        {"Preamp: -3 dB\n", kEnglish,
         "The EQ text was not imported; nothing was changed.\nthe file has no filter that is "
         "switched on; nothing to import"},
        {"", kEnglish, "The clipboard holds no text."},
        {"", kSimplifiedChinese, "剪贴板中没有文本。"},
    };
    const eqx::OutputEq before = page()->ShownEq();
    for (const Case& c : cases) {
        ASSERT_TRUE(textLanguage.Set(c.language));
        SetClipboard(c.text);
        // Leaves just this case's message in the list, so its size can be checked against 1.
        boxes.clear();
        page()->PasteEq();
        ASSERT_EQ(boxes.size(), 1U) << c.text;
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, UiText(Txt::PasteEq));
    }
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(host->items.empty());
    EXPECT_EQ(page()->ShownEq(), before);
}

TEST_F(EqExchangeTest, MoreBandFiltersThanBandsAreKeptToTheLargestOnlyWhenTheUserSaysSo) {
    std::string text;
    // Filter i has a gain of i dB, so the 15 largest of the 17 are 3 to 17 dB.
    for (int i = 1; i <= 17; ++i) {
        text += "Filter: ON PK Fc " + std::to_string(100 * i) + " Hz Gain " + std::to_string(i) +
                " dB Q 1\n";
    }
    SetClipboard(text);
    // With No the import ends at the question and the import dialog never opens; with Yes it goes
    // on to the dialog, whose report names what is left out.
    answer = kAnswerNo;
    page()->PasteEq();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, QStringLiteral("the file has 17 band filters with a gain; an output "
                                            "has 15 bands\nKeep the 15 with the largest |gain|?"));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(host->items.empty());

    answer = kAnswerYes;
    page()->PasteEq();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_THAT(dialogs[0].report.toStdString(),
                HasSubstr("not applied: only the 15 band filters of largest |gain| are kept"));
    // 15 bands with four items each; the text has no crossovers, so none are among them.
    EXPECT_EQ(TakeItems().size(), 60U);
    // The kept filters stay in the order of the text, so the 3 dB one takes the first band.
    EXPECT_DOUBLE_EQ(strip(0)->GetField(0, 0), 3.0);  // 1 and 2 dB are left out
}

TEST_F(EqExchangeTest, WhileJointIsOnTheDialogSaysTheOtherOutputFollows) {
    // The page asks this function whether Joint is on. It belongs to output 1 here, so the note
    // names output 2. The second paste runs in another language and must show its texts in it.
    page()->SetJointQuery([] { return true; });
    SetClipboard(kThreeBands);
    page()->PasteEq();
    ASSERT_TRUE(textLanguage.Set(kSimplifiedChinese));
    page()->PasteEq();
    ASSERT_EQ(dialogs.size(), 2U);
    EXPECT_EQ(dialogs[0].joint, QStringLiteral("Joint is on: output 2 follows."));
    EXPECT_EQ(dialogs[1].joint, QStringLiteral("联调已开启：输出 2 将随之改变。"));
    EXPECT_EQ(dialogs[1].heading,
              QStringLiteral("以下滤波器将导入输出 1。按“确定”之前不会向设备发送任何内容。"));
    EXPECT_THAT(dialogs[1].report.toStdString(), StartsWith("参数 EQ 文本，用于输出 1：\n"));
}

// Every band of each shape, a first-order high pass and a Linkwitz-Riley low pass: exported in
// each format, then imported into a page put back to its start, they come back the same.
TEST_F(EqExchangeTest, ExportThenImportThroughAFileGivesBackTheSameEq) {
    // Sets a value as if it came from the processor's side: nothing is reported to the host, which
    // the check after the export relies on. Gains are tenths of a dB above 500, so 545 is 4.5 dB
    // and 468 is -3.2 dB. Frequencies with 0x8000 added are in tenths, so 0x8000 + 485 is 48.5 Hz,
    // while 295 is 295 Hz.
    auto set = [this](int item, std::int32_t value) { page()->SetItemValue(item, value); };
    namespace pi = page_item;
    set(pi::kBandShapeFirst + 0, 6);
    set(pi::kBandFreqFirst + 0, 0x8000 + 485);
    set(pi::kBandGainFirst + 0, 545);
    set(pi::kBandQFirst + 0, 71);
    set(pi::kBandFreqFirst + 6, 295);
    set(pi::kBandGainFirst + 6, 468);
    set(pi::kBandQFirst + 6, 240);
    set(pi::kBandShapeFirst + 14, 5);
    set(pi::kBandFreqFirst + 14, 10225);
    set(pi::kBandGainFirst + 14, 440);
    set(pi::kBandQFirst + 14, 100);
    set(pi::kHighPassKind, 14);  // Butterworth 18 dB/Oct: a first-order section
    set(pi::kHighPassFreq, 0x8000 + 802);
    set(pi::kLowPassKind, 25);  // Linkwitz-Riley 24 dB/Oct
    set(pi::kLowPassFreq, 2012);
    const eqx::OutputEq exported = page()->ShownEq();
    const eqx::OutputEq start = eqx::OutputEq{};
    // Guards the test itself: if the settings had not taken effect, a round trip of the start
    // values would prove nothing.
    ASSERT_NE(exported, start);

    // Indexed by the file filter. The third header ends before the date, which differs from run to
    // run.
    const char* headers[] = {"# QV418N equaliser: output 1, written by QV418N\n",
                             "# QV418N equaliser: output 1, written by QV418N\n",
                             "Filter Settings file\n\nQV418N\nDated: "};
    for (int filter = 0; filter < 3; ++filter) {
        SCOPED_TRACE(filter);
        const QString path = folder.filePath(QStringLiteral("out%1.txt").arg(filter));
        // The filter index chosen in the file dialog decides the format that is written.
        fileAnswer = EqFileAnswer{path, filter};
        boxes.clear();
        page()->ExportEqFile();
        ASSERT_EQ(fileRequests.back().filters.size(), 3);
        EXPECT_TRUE(fileRequests.back().save);
        const std::string text = ReadFile(path);
        EXPECT_THAT(text, StartsWith(headers[filter]));
        // Of the three formats, the second alone writes unused bands as lines that are switched
        // off.
        EXPECT_EQ(text.find("OFF PK") != std::string::npos, filter == 1) << text;
        // What the text cannot say is told.
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_THAT(boxes[0].text.toStdString(),
                    HasSubstr("Written. What the text cannot say:\nthe high-pass crossover "
                              "(Butterworth 18 dB/Oct at 80.2 Hz) has a first-order section"));
        EXPECT_TRUE(host->items.empty());

        // Back to a flat output, then the file.
        for (int b = 0; b < OutputPage::kBands; ++b) set(pi::kBandGainFirst + b, 500);
        set(pi::kHighPassKind, 8);
        set(pi::kLowPassKind, 9);
        set(pi::kLowPassFreq, 20000);
        // The filter is 0 for each of the three files, so the import must not depend on it to know
        // the format.
        fileAnswer = EqFileAnswer{path, 0};
        page()->ImportEqFile();
        EXPECT_FALSE(fileRequests.back().save);
        ASSERT_EQ(dialogs.size(), static_cast<std::size_t>(filter + 1));
        EXPECT_EQ(dialogs.back().title, QStringLiteral("Import EQ: out%1.txt").arg(filter));
        EXPECT_THAT(dialogs.back().report.toStdString(), HasSubstr("20 kHz: 0.000 dB\n"));
        const eqx::OutputEq imported = page()->ShownEq();
        for (std::size_t b = 0; b < exported.bands.size(); ++b) {
            // Bands without a gain are passed over: they do not affect the sound, and their other
            // settings are not expected to come back.
            if (exported.bands[b].gainDb != 0) {
                EXPECT_EQ(imported.bands[b], exported.bands[b]) << b;
            }
        }
        // The high pass returns with its first-order section, although the export's message lists
        // that as something the text cannot say.
        EXPECT_EQ(imported.highPass, exported.highPass);
        EXPECT_EQ(imported.lowPass, exported.lowPass);
        // Empties the host's list, which the next round expects to be empty after its export.
        TakeItems();
    }
}

// `boxes` is not emptied between the steps, so its size grows by one with each failure and stays
// at 3 for the cancelled dialogs.
TEST_F(EqExchangeTest, FilesThatCannotBeReadOrWrittenAreTold) {
    fileAnswer = EqFileAnswer{folder.filePath(QStringLiteral("missing.txt")), 0};
    page()->ImportEqFile();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_THAT(boxes[0].text.toStdString(), StartsWith("The file cannot be opened.\n"));

    const QString big = folder.filePath(QStringLiteral("big.txt"));
    // One byte over the limit. The stream is a temporary that closes at the end of the statement,
    // so the file is complete before the import opens it.
    std::ofstream(big.toStdString()) << std::string(eqx::kMaxTextBytes + 1, ' ');
    fileAnswer = EqFileAnswer{big, 0};
    page()->ImportEqFile();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_THAT(boxes[1].text.toStdString(), HasSubstr("larger than 1 MiB"));

    // The folder does not exist, so the file cannot be created.
    fileAnswer = EqFileAnswer{folder.filePath(QStringLiteral("no/such/folder/eq.txt")), 0};
    page()->ExportEqFile();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Save Failed!"));

    // A cancelled file dialog does nothing at all.
    fileAnswer.reset();
    page()->ImportEqFile();
    page()->ExportEqFile();
    EXPECT_EQ(boxes.size(), 3U);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(host->items.empty());
}

TEST_F(EqExchangeTest, CopyPutsTheParametricTextOnTheClipboardAndPasteTakesItBack) {
    // 420 is (420 - 500) / 10 = -8.0 dB. Band 4 counts from 0 and appears in the text as filter 5.
    page()->SetItemValue(page_item::kBandGainFirst + 4, 420);
    // A second-order high pass: the text says it all (a first-order one would be a comment).
    page()->SetItemValue(page_item::kHighPassKind, 8);
    menuChoice = EqExchangeMenu::Choice::kCopy;
    RightClick(Blank());
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    // Must be the same options as the page uses, since the copied text is compared in full, header
    // included.
    eqx::WriteOptions options;
    options.title = "output 1";
    options.tool = "QV418N";
    EXPECT_EQ(copied, eqx::WriteEqText(page()->ShownEq(), options).text);
    EXPECT_THAT(copied, HasSubstr("\nFilter 5: ON PK Fc "));
    EXPECT_TRUE(boxes.empty());

    page()->PasteEq();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_THAT(dialogs[0].report.toStdString(), HasSubstr("20 kHz: 0.000 dB\n"));
    // The gain is the same after its way through the text and back.
    EXPECT_DOUBLE_EQ(strip(4)->GetField(0, 0), -8.0);
}

// Runs the event loop (the fit dialog's timer among it) until `done` holds or ten seconds pass.
bool LoopUntil(const std::function<bool()>& done) {
    // A steady clock does not jump when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Gives the worker thread time to run instead of spinning.
        QThread::msleep(1);
    }
    return true;
}

// A room measurement with a mode at 71 Hz, as a measurement program exports it.
std::string RoomText(const char* bad = nullptr) {
    // About 350 points from 20 Hz to just below 20 kHz, each 2 % above the last. The level is 80
    // with a bump of 9 on top at 71 Hz. The bump is narrow: 0.05 octave away it has fallen to 9 /
    // e, about 3.3. `bad`, if given, is added as it is at the end and needs its own line break.
    std::string text = "* room\n";
    for (double f = 20; f < 20000; f *= 1.02) {
        const double mode = std::log2(f / 71) / 0.05;
        text += std::to_string(f) + " " + std::to_string(80 + 9 * std::exp(-mode * mode)) + "\n";
    }
    return bad == nullptr ? text : text + bad;
}

class EqFitTest : public EqExchangeTest {
  protected:
    void SetUp() override {
        EqExchangeTest::SetUp();
        // Makes `RightClick` open the fit dialog. A test installs the dialog hook itself, and it
        // has to do so before the click.
        menuChoice = EqExchangeMenu::Choice::kFit;
    }
    void TearDown() override {
        // The tests' hooks hold references to local variables that are gone by now, so the hook is
        // cleared first.
        SetEqFitDialogHook({});
        EqExchangeTest::TearDown();
    }
    // Uses the same name on every call, so a later measurement replaces the earlier one.
    QString Measurement(const std::string& text) {
        const QString path = folder.filePath(QStringLiteral("measurement.txt"));
        std::ofstream(path.toStdString()) << text;
        return path;
    }
};

// The fit runs off the user-interface thread while the dialog shows; the curves and the report
// are there before anything is sent, and OK sends the bands as the page's own items.
TEST_F(EqFitTest, PreviewsTheFitThenAppliesItThroughThePagesItems) {
    const QString path = Measurement(RoomText());
    // Still empty after the click if the hook did not run or the fit gave no result, which the
    // assertion below catches.
    std::optional<eq_exchange::OutputEq> fitted;
    SetEqFitDialogHook([&](EqFitDialog& dialog) {
        EXPECT_THAT(dialog.Heading().toStdString(),
                    HasSubstr("output " + std::to_string(Group() + 1)));
        dialog.MeasurementEdit()->setText(path);
        dialog.HighBox()->setValue(500);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        dialog.FitButton()->click();
        // The dialog learns of the end of the fit through the event loop, so events have to run
        // while the test waits.
        EXPECT_TRUE(LoopUntil([&] { return !dialog.IsFitting(); }));
        EXPECT_TRUE(host->items.empty());
        EXPECT_NE(dialog.Result(), nullptr);
        // An expectation does not stop the hook, and a fatal assertion cannot be used in a lambda
        // that returns a value. Leaving here keeps the null result from being used below.
        if (dialog.Result() == nullptr) return false;
        EXPECT_EQ(dialog.Preview()->Curves().size(), 3u);
        EXPECT_THAT(dialog.Report().toStdString(), HasSubstr("Error after:  RMS"));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        // Copied from the first fit, while OK applies the second. The comparison at the end holds
        // because the same file and the same options must give the same bands.
        fitted = dialog.Result()->eq;
        // A changed option makes the fit shown stale until it is run again.
        dialog.BandsBox()->setValue(14);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        // Going back to the old number makes the inputs equal to those of the first fit; the fit
        // is then run again before OK is asked for.
        dialog.BandsBox()->setValue(15);
        dialog.FitButton()->click();
        EXPECT_TRUE(LoopUntil([&] { return !dialog.IsFitting(); }));
        return dialog.OkButton()->isEnabled();
    });
    RightClick(Blank());
    ASSERT_TRUE(fitted);
    std::vector<SentItem> expected;
    // Just the bands' slots: an extra item for a crossover would make the lists differ, so this
    // also checks that a fit leaves the crossovers alone.
    for (const auto& [slot, value] : eq_exchange::BandSlotValues(*fitted, Group())) {
        expected.push_back({TargetForSlot(slot).item, value});
    }
    EXPECT_EQ(host->items, expected);
    bool cut = false;
    for (const eq_exchange::Band& band : fitted->bands) {
        // Looks for a cut deeper than 5 dB within 0.1 octave of 71 Hz, roughly 66 to 76 Hz. The
        // bump is 9 dB high, so a useful fit has to place such a band there; the exact values are
        // left open.
        cut |= band.gainDb < -5 && std::fabs(std::log2(band.frequency / 71)) < 0.1;
    }
    EXPECT_TRUE(cut);
}

TEST_F(EqFitTest, BadFilesAndCancelledFitsSendNothing) {
    SetEqFitDialogHook([&](EqFitDialog& dialog) {
        // The last line of an otherwise good file is bad. The file is read before the fit starts,
        // so the error is there right after the click and no wait is needed.
        dialog.MeasurementEdit()->setText(Measurement(RoomText("30 nan\n")));
        dialog.FitButton()->click();
        EXPECT_FALSE(dialog.IsFitting());
        EXPECT_THAT(dialog.Report().toStdString(), HasSubstr("'nan' is not a finite number"));
        dialog.MeasurementEdit()->setText(folder.filePath(QStringLiteral("missing.txt")));
        dialog.FitButton()->click();
        EXPECT_THAT(dialog.Report().toStdString(), HasSubstr("cannot be opened"));
        // Cancel while the fit runs stops it; the dialog stays, with nothing to apply.
        dialog.MeasurementEdit()->setText(Measurement(RoomText()));
        dialog.FitButton()->click();
        // No events have run since the click, so the dialog cannot yet have taken in the end of
        // the fit.
        EXPECT_TRUE(dialog.IsFitting());
        // With a fit running, the button ends the fit and not the dialog. The stop is not
        // immediate, hence the wait.
        dialog.CancelButton()->click();
        EXPECT_TRUE(LoopUntil([&] { return !dialog.IsFitting(); }));
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_EQ(dialog.Result(), nullptr);
        EXPECT_THAT(dialog.Report().toStdString(), HasSubstr("cancelled"));
        // Closes the dialog as a Cancel would; the host's list must still be empty afterwards.
        return false;
    });
    RightClick(Blank());
    EXPECT_TRUE(host->items.empty());
}

}  // namespace
}  // namespace qv::test
