/*
 * Checks message boxes without anyone clicking them. A hook receives each QMessageBox, records its
 * owner, caption, text and buttons, and returns the answer the test has chosen. On this base the
 * tests cover captions, button languages and calls from a second thread, which depend on the UI
 * thread processing its events or on a stop function that ends the wait.
 */
#include "platform/ui/message_box.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "text/text_language.h"
#include "text/text_table.h"

namespace qv {
namespace {

// Holds copies of the box's properties, so the tests can look at them after ShowMessage has
// returned.
struct Seen {
    QWidget* owner = nullptr;
    QString caption;
    QString text;
    QStringList buttons;
};

class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() {
        main.setWindowTitle(QStringLiteral("QV418N-USB"));
        SetMessageOwner(&main);
        SetMessageBoxHook([this](QMessageBox& box) {
            seen.owner = box.parentWidget();
            seen.caption = box.windowTitle();
            seen.text = box.text();
            seen.buttons.clear();
            for (QAbstractButton* b : box.buttons()) seen.buttons << b->text();
            // The order of buttons can differ with the platform style, so both sides are compared
            // sorted.
            seen.buttons.sort();
            return answer;
        });
    }
    ~MessageBoxTest() override {
        // The hook captures this fixture and the owner points at its member, so both are withdrawn
        // before they are destroyed.
        SetMessageBoxHook({});
        SetMessageOwner(nullptr);
    }
    QWidget main;
    Seen seen;
    int answer = kAnswerYes;
    TextLanguage language;
    // Takes a reference to language and must therefore be declared after it.
    TextLanguageInUse languageInUse{language};
};

TEST_F(MessageBoxTest, OwnedByTheMainWindowWithItsTitleAsDefaultCaption) {
    // No caption is given, so the box falls back on the title of its owner.
    EXPECT_EQ(ShowMessage(kBoxYesNo, GetText(Txt::WhetherToExitProgram)), kAnswerYes);
    EXPECT_EQ(seen.owner, &main);
    EXPECT_EQ(seen.caption, QStringLiteral("QV418N-USB"));
    EXPECT_EQ(seen.text, QStringLiteral("Whether to exit the program!"));
    ShowMessage(kBoxOk, "x", GetText(Txt::Tip));
    EXPECT_EQ(seen.caption, QStringLiteral("Tip!"));
}

TEST_F(MessageBoxTest, ButtonTextsFollowTheCurrentLanguage) {
    struct Case {
        int language;
        std::uint32_t type;
        QStringList buttons;  // sorted
    };
    // Each expected list is in the order QStringList::sort() gives, matching the sorted record.
    const Case cases[] = {
        {kSimplifiedChinese, kBoxOkCancel, {QStringLiteral("取消"), QStringLiteral("确定")}},
        {kTraditionalChinese, kBoxOkCancel, {QStringLiteral("取消"), QStringLiteral("確定")}},
        {kSimplifiedChinese, kBoxYesNo, {QStringLiteral("否"), QStringLiteral("是")}},
        {kEnglish, kBoxYesNo, {QStringLiteral("No"), QStringLiteral("Yes")}},
        {kEnglish, kBoxOk, {QStringLiteral("OK")}},
    };
    for (const auto& c : cases) {
        language.Set(c.language);
        ShowMessage(c.type, "text");
        EXPECT_EQ(seen.buttons, c.buttons) << c.language << " " << c.type;
    }
}

TEST_F(MessageBoxTest, BeforeTheMainWindowTheStartupFormUsesTheCaptionAsGiven) {
    SetMessageOwner(nullptr);
    answer = kAnswerOk;
    EXPECT_EQ(ShowStartupMessage(kBoxOk, GetText(Txt::ProgramIsRunning), ""), kAnswerOk);
    EXPECT_EQ(seen.caption, QString());
    EXPECT_EQ(seen.text, QStringLiteral("The Program is Running!"));
}

// The UI thread has to keep processing events while the other thread waits; joining first would
// block both.
TEST_F(MessageBoxTest, AskedFromAnotherThreadTheBoxRunsOnTheUiThread) {
    std::atomic<bool> done{false};
    int result = 0;
    std::thread link([&] {
        result = ShowMessage(kBoxYesNo, "q", "", [] { return false; });
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    link.join();
    EXPECT_EQ(result, kAnswerYes);
    EXPECT_EQ(seen.owner, &main);
}

// The hook would answer Yes, so a result of Cancel can only come from the abandoned wait.
TEST_F(MessageBoxTest, AStoppingThreadGivesUpWaitingForTheBox) {
    std::atomic<bool> stopping{false};
    int result = 0;
    std::thread link(
        [&] { result = ShowMessage(kBoxYesNo, "q", "", [&] { return stopping.load(); }); });
    stopping = true;  // the UI thread never runs its loop meanwhile
    link.join();
    EXPECT_EQ(result, kAnswerCancel);
    // Processing events now gives a leftover request its chance to run; an untouched record shows
    // that the hook was never called.
    QCoreApplication::processEvents();  // the request still queued is dropped: no box appears
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_TRUE(seen.text.isEmpty());
}

}  // namespace
}  // namespace qv
