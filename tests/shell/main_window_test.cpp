/*
 * Drives the main window by window messages and by mouse and key events, then checks its captions,
 * its pages and the link table. A page or fader change should leave its value pending in the bound
 * slot; a slot notification travels the other way, from the table to the control. Tests set a
 * slot's value field directly to stand for data from the processor. That marks nothing pending, so
 * PendingSlots() lists just what the window itself wrote. A posted message needs a Flush() before
 * its effect can be checked, while a sent one is handled before the call returns.
 */
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>

#include "controls/fader/fader.h"
#include "controls/skin_button.h"
#include "link/link_host.h"
#include "pages/window_messages.h"
#include "presets/settings.h"
#include "tests/shell/shell_fixture.h"
#include "version/version.h"

namespace qv {
namespace {

using test::Flush;
using test::ShellFixture;
using test::ShownBox;

// The main window with its link asleep: everything the window does to the table stays there.
class MainWindowTest : public ShellFixture {
  protected:
    // The base fixture has to be ready before Start() creates the window; a test that needs
    // another locale or a stored language can't use this class.
    void SetUp() override {
        ShellFixture::SetUp();
        Start(kLinkAsleep);
    }

    std::intptr_t Send(std::uint32_t number, std::uintptr_t wParam, std::intptr_t lParam) {
        return SendMessage(dialog.get(), number, wParam, lParam);
    }
    // Returns after the button's handler and what it posted have run, so callers can assert
    // straight away. If the handler opens a modal window, this does not return until that window
    // closes, so whatever closes it must be arranged beforehand.
    void Click(QWidget* w) {
        const QPoint centre(w->width() / 2, w->height() / 2);
        test::Press(w, centre);
        test::Release(w, centre);
        Flush();  // the click
        Flush();  // what its handling posted
    }
};

TEST_F(MainWindowTest, StartUpAppliesTextsStartsTheLinkAndSelectsTabZero) {
    EXPECT_EQ(TabText(0), QStringLiteral("Out1"));
    EXPECT_EQ(TabText(3), QStringLiteral("Joint"));
    EXPECT_EQ(TabText(6), QStringLiteral("AllPass"));
    // Toggle state 2 is the selected tab and 1 an unselected one. The main page stays visible
    // beside the selected output page; the output pages replace each other.
    EXPECT_EQ(dialog->TabButton(0)->ToggleState(), 2);
    EXPECT_EQ(dialog->TabButton(1)->ToggleState(), 1);
    EXPECT_TRUE(dialog->main->isVisible());
    EXPECT_TRUE(dialog->out[0]->isVisible());
    EXPECT_FALSE(dialog->out[1]->isVisible());
    // The link thread runs: the first thing it does is to report "Linking".
    EXPECT_TRUE(test::WaitUntil([&] {
        // Polled, because the link thread starts in its own time and its report reaches the
        // caption through this thread's event loop.
        return dialog->Engine().CurrentPhase() != LinkEngine::Phase::Stopped &&
               CaptionText(3) == QStringLiteral("Linking");
    }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("qv-shell-test"));
    // These numbers address a page in WM_PAGE_ITEM_CHANGED: 0 and 1 for the output pages, 5 for
    // the main page.
    EXPECT_EQ(dialog->main->PageNumber(), 5);
    EXPECT_EQ(dialog->out[1]->PageNumber(), 1);
    // One text pass covers items 0 to 13 here and 0 to 110 on an output page, so a second pass at
    // start-up would double these counts.
    EXPECT_EQ(dialog->main->textItems.size(), 14u);
    EXPECT_EQ(dialog->out[0]->textItems.size(), 111u);
}

TEST_F(MainWindowTest, LayoutPlacesControlsAndScalesWithTheWindow) {
    EXPECT_EQ(dialog->CaptionButton(0)->geometry(), QRect(1058, 0, 48, 39));
    EXPECT_EQ(dialog->CaptionButton(3)->geometry(), QRect(1120, 70, 75, 30));
    EXPECT_EQ(dialog->TabButton(3)->geometry(), QRect(248, 70, 75, 30));
    EXPECT_EQ(dialog->TabButton(5)->geometry(), QRect(-1000, 70, 75, 30));
    EXPECT_EQ(dialog->FaderAt(1)->geometry(), QRect(930, 70, 170, 33));
    // The pages fill what is left under the top area: 112 + 592 = 704, the window's height at
    // scale 1.
    EXPECT_EQ(dialog->main->geometry(), QRect(0, 112, 1209, 592));
    EXPECT_EQ(dialog->FaderAt(0)->Maximum(), 100.0);
    EXPECT_EQ(dialog->FaderAt(1)->Maximum(), 7.0);
    EXPECT_TRUE(dialog->FaderAt(0)->IsToggleMode());
    EXPECT_TRUE(dialog->FaderAt(0)->IsToggleOn());  // the toggle starts on

    // Drops the layouts recorded at start-up, so that the counts below cover this one resize.
    dialog->main->layouts.clear();
    dialog->out[0]->layouts.clear();
    dialog->out[1]->layouts.clear();
    // Only the width doubles (1209 to 2418), so x becomes 2 while s stays 1. Caption button 0 goes
    // from x 1058 and width 48 to 2116 and 96, with its height still 39.
    dialog->resize(2418, 704);
    EXPECT_DOUBLE_EQ(dialog->Scale().x, 2.0);
    EXPECT_DOUBLE_EQ(dialog->Scale().s, 1.0);
    EXPECT_EQ(dialog->CaptionButton(0)->geometry(), QRect(2116, 0, 96, 39));
    EXPECT_EQ(dialog->TabButton(1)->geometry(), QRect(180, 70, 150, 30));
    // A fader's position follows x but its size does not: it is still 170 by 33, as fader 1 is
    // above.
    EXPECT_EQ(dialog->FaderAt(0)->geometry(), QRect(1500, 70, 170, 33));
    EXPECT_EQ(dialog->out[0]->geometry(), QRect(0, 112, 2418, 592));
    EXPECT_EQ(dialog->CaptionButton(0)->FontSize(), 12.0);
    EXPECT_EQ(dialog->CaptionButton(3)->FontSize(), 14.5);
    EXPECT_EQ(dialog->TabButton(0)->FontSize(), 15.0);
    // The skin is stretched over the new size.
    EXPECT_EQ(dialog->Skin().Image().width(), 2418);
    // Each page is laid out once, with the new factors; the hidden page's postponed resize,
    // delivered when it shows, finds nothing new.
    Send(WM_TAB_COMMAND, 0, 1);
    Flush();
    ASSERT_TRUE(dialog->out[1]->isVisible());
    for (const auto* layouts :
         {&dialog->main->layouts, &dialog->out[0]->layouts, &dialog->out[1]->layouts}) {
        ASSERT_EQ(layouts->size(), 1u);
        EXPECT_DOUBLE_EQ(layouts->front().x, 2.0);
    }
}

TEST_F(MainWindowTest, PageItemsAreWrittenToTheirSlots) {
    // The message names just the page and the item; the window asks the page for the value, which
    // the recording page answers from values[].
    dialog->out[0]->values[60] = 1;
    // Item 44 is 30 + 14, the Q of band 14, so on page 1 it belongs in slot 99 + 4 * 14 + 3 = 158.
    dialog->out[1]->values[44] = 140;
    dialog->main->values[0] = 25601;
    dialog->main->values[11] = 99;
    EXPECT_EQ(Send(WM_PAGE_ITEM_CHANGED, 0, 60), 1);
    Send(WM_PAGE_ITEM_CHANGED, 1, 44);
    Send(WM_PAGE_ITEM_CHANGED, 5, 0);
    Send(WM_PAGE_ITEM_CHANGED, 5, 11);  // not an item of the main page
    Send(WM_PAGE_ITEM_CHANGED, 0, 62);  // the MUTE button has no slot
    Send(WM_PAGE_ITEM_CHANGED, 7, 0);   // no such page
    // The list is in ascending slot order, not in the order of writing, which was 9, 158, 11.
    EXPECT_EQ(PendingSlots(), (std::vector<int>{9, 11, 158}));
    EXPECT_EQ(dialog->Link().table[9].Value(), 1);
    EXPECT_EQ(dialog->Link().table[158].Value(), 140);
    EXPECT_EQ(dialog->Link().table[11].Value(), 25601);
}

TEST_F(MainWindowTest, RefreshSetsTheBoundItemWithoutWritingBack) {
    // A non-null mainPage selects the main page, and the 0 in `page` is then not used.
    struct Case {
        int slot;
        std::int32_t value;
        test::RecordingPage<MainPage>* mainPage;
        int page;  // output page when mainPage is null
        int item;
    };
    // Slot 100 is 99 + 1, the frequency of band 0 on output page 1, hence item 15. The 515 is 2 *
    // 256 + 3, two counts packed into one value.
    const Case cases[] = {{12, 5, dialog->main, 0, 2}, {168, 515, dialog->main, 0, 11},
                          {9, 0, nullptr, 0, 60},      {100, 140, nullptr, 1, 15},
                          {158, 180, nullptr, 1, 44},  {27, 34, nullptr, 0, 81}};
    for (const Case& c : cases) {
        dialog->Link().table[c.slot].value = c.value;
        PostMessage(dialog.get(), WM_LINK_NOTIFY, kNotifySlot, c.slot);
        Flush();
        const auto& sets = c.mainPage != nullptr ? c.mainPage->sets : dialog->out[c.page]->sets;
        ASSERT_FALSE(sets.empty()) << c.slot;
        EXPECT_EQ(sets.back(), std::make_pair(c.item, c.value)) << c.slot;
    }
    // Showing a page item must not mark its slot pending, or values read from the processor would
    // be sent straight back to it. The faders behave differently, as the next test shows.
    EXPECT_TRUE(PendingSlots().empty());

    // Slots 7 and 159 have nothing that shows them.
    const std::size_t shown =
        dialog->main->sets.size() + dialog->out[0]->sets.size() + dialog->out[1]->sets.size();
    const double faders[] = {dialog->FaderAt(0)->Value(), dialog->FaderAt(1)->Value()};
    for (int slot : {7, 159}) {
        dialog->Link().table[slot].value = 3;
        PostMessage(dialog.get(), WM_LINK_NOTIFY, kNotifySlot, slot);
    }
    Flush();
    EXPECT_EQ(dialog->main->sets.size() + dialog->out[0]->sets.size() + dialog->out[1]->sets.size(),
              shown);
    EXPECT_EQ(dialog->FaderAt(0)->Value(), faders[0]);
    EXPECT_EQ(dialog->FaderAt(1)->Value(), faders[1]);
    EXPECT_TRUE(PendingSlots().empty());
}

TEST_F(MainWindowTest, FaderRefreshShowsTheValueAndWritesItBackOnce) {
    // 530 is 500 for the toggle plus 30 on the track. The 5 in slot 161 is a step on fader 1's
    // track, not a level: it shows as 15db.
    dialog->Link().table[8].value = 530;
    dialog->Link().table[161].value = 5;
    PostMessage(dialog.get(), WM_LINK_NOTIFY, kNotifySlot, 8);
    PostMessage(dialog.get(), WM_LINK_NOTIFY, kNotifySlot, 161);
    Flush();
    EXPECT_TRUE(dialog->FaderAt(0)->IsToggleOn());
    EXPECT_EQ(dialog->FaderAt(0)->Value(), 30.0);
    EXPECT_EQ(dialog->FaderAt(0)->Text(), QStringLiteral("MainVOL:30"));
    EXPECT_EQ(dialog->FaderAt(1)->Text(), QStringLiteral("Gain:15db"));
    // Unlike a page item, a refreshed fader does write its slot, here with the value it was just
    // given.
    EXPECT_EQ(PendingSlots(), (std::vector<int>{8, 161}));
    EXPECT_EQ(dialog->Link().table[8].Value(), 530);

    // Below 500 the toggle goes off; a value beyond the track shows (and writes) the end.
    dialog->Link().table[8].value = 250;
    PostMessage(dialog.get(), WM_LINK_NOTIFY, kNotifySlot, 8);
    Flush();
    EXPECT_FALSE(dialog->FaderAt(0)->IsToggleOn());
    // 250 is under 500, so all of it goes to the track, which stops at its maximum of 100. The
    // write-back then replaces the 250 in the table.
    EXPECT_EQ(dialog->Link().table[8].Value(), 100);
    EXPECT_EQ(dialog->FaderAt(0)->Text(), QStringLiteral("MainVOL:100"));
}

TEST_F(MainWindowTest, FaderChangesCaptionAndWrite) {
    // SetValue() takes the stored form: 537 turns the toggle on and puts the track at 37. It
    // writes no slot itself; that happens on WM_FADER_CHANGED.
    dialog->FaderAt(0)->SetValue(537);
    dialog->FaderAt(1)->SetValue(5);
    // The message carries the bare track value 37, yet slot 8 must end up with 537, so the 500 has
    // to come from the fader's toggle.
    EXPECT_EQ(Send(WM_FADER_CHANGED, 0, 37), 1);
    Send(WM_FADER_CHANGED, 1, 5);
    Send(WM_FADER_CHANGED, 2, 5);  // there are two faders only
    EXPECT_EQ(dialog->FaderAt(0)->Text(), QStringLiteral("MainVOL:37"));
    EXPECT_EQ(dialog->FaderAt(1)->Text(), QStringLiteral("Gain:15db"));
    EXPECT_EQ(PendingSlots(), (std::vector<int>{8, 161}));
    EXPECT_EQ(dialog->Link().table[8].Value(), 537);
    EXPECT_EQ(dialog->Link().table[161].Value(), 5);
}

TEST_F(MainWindowTest, TextApplyRelabelsWithoutTouchingAnyValue) {
    dialog->FaderAt(0)->SetValue(537);
    dialog->FaderAt(1)->SetValue(5);
    dialog->main->textItems.clear();
    dialog->Language().Set(kSimplifiedChinese);
    PostMessage(dialog.get(), WM_APPLY_TEXTS, 0, 0);
    Flush();
    EXPECT_EQ(TabText(0), QStringLiteral("Out1"));
    EXPECT_EQ(TabText(2), QStringLiteral("系统"));
    EXPECT_EQ(TabText(3), QStringLiteral("联调"));
    EXPECT_EQ(TabText(5), QStringLiteral("主页"));
    EXPECT_EQ(TabText(4), QStringLiteral(" "));
    EXPECT_EQ(CaptionText(3), QStringLiteral("连接中"));
    // The captions are rebuilt from the faders' present values in the new language, so the 37 and
    // the 15db set above must survive.
    EXPECT_EQ(dialog->FaderAt(0)->Text(), QStringLiteral("总音量:37"));
    EXPECT_EQ(dialog->FaderAt(1)->Text(), QStringLiteral("增益:15db"));  // keeps its unit
    EXPECT_EQ(dialog->main->textItems.front(), 0);
    EXPECT_EQ(dialog->main->textItems.back(), 13);
    EXPECT_EQ(dialog->out[1]->textItems.back(), 110);
    EXPECT_TRUE(PendingSlots().empty());
    EXPECT_EQ(dialog->FaderAt(0)->Value(), 37.0);
}

TEST_F(MainWindowTest, LinkStatusAndTheUserPause) {
    // Status 0 means linked and 1 still linking. It is sent by hand because the link is asleep in
    // these tests.
    Send(WM_LINK_NOTIFY, kNotifyStatus, 0);
    EXPECT_EQ(CaptionText(3), QStringLiteral("Linked"));
    EXPECT_EQ(dialog->CaptionButton(3)->ToggleState(), 2);
    EXPECT_EQ(Send(WM_LINK_NOTIFY, 10, 3), 1);  // device count: accepted, nothing shown
    EXPECT_EQ(CaptionText(3), QStringLiteral("Linked"));

    // What the pause does to a running link: ShellFixture.TheLinkButtonPausesAndReconnects.
    LinkState& state = dialog->Link().state;
    Click(dialog->CaptionButton(3));
    // Each click flips UserOffline between 0 and 1, even though no processor is connected.
    EXPECT_EQ(state.UserOffline.load(), 1);
    EXPECT_EQ(CaptionText(3), QStringLiteral("unLink"));
    Click(dialog->CaptionButton(3));
    EXPECT_EQ(state.UserOffline.load(), 0);

    Send(WM_LINK_NOTIFY, kNotifyStatus, 1);
    EXPECT_EQ(CaptionText(3), QStringLiteral("Linking"));
    EXPECT_EQ(dialog->CaptionButton(3)->ToggleState(), 1);
}

TEST_F(MainWindowTest, TabsShowOneOutputPageOverTheMainPage) {
    Click(dialog->TabButton(1));
    EXPECT_FALSE(dialog->out[0]->isVisible());
    EXPECT_TRUE(dialog->out[1]->isVisible());
    EXPECT_EQ(dialog->TabButton(1)->ToggleState(), 2);
    EXPECT_EQ(dialog->TabButton(0)->ToggleState(), 1);

    // Sent as a command because the button sits at x -1000, out of the mouse's reach.
    Send(WM_TAB_COMMAND, 0, 5);  // an off-screen tab: only the main page
    EXPECT_TRUE(dialog->main->isVisible());
    EXPECT_FALSE(dialog->out[0]->isVisible());
    EXPECT_FALSE(dialog->out[1]->isVisible());
    EXPECT_EQ(dialog->TabButton(1)->ToggleState(), 1);

    // The mode window runs modally; it is closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    // Has to run before the click, which does not return while the mode window is open. The timer
    // repeats, so a tick that comes before the window is up does no harm.
    closer.start(10);
    Click(dialog->TabButton(2));
    // This tab opens a window instead of a page, so it must not stay selected afterwards.
    EXPECT_EQ(dialog->TabButton(2)->ToggleState(), 1);
    EXPECT_FALSE(dialog->out[1]->isVisible());
}

TEST_F(MainWindowTest, JointCopiesOnlyWhatDiffers) {
    LinkContext& link = dialog->Link();
    Click(dialog->TabButton(3));  // every partner equals its source (all 0)
    EXPECT_EQ(link.JoinedChannels.load(), 1);
    EXPECT_TRUE(PendingSlots().empty());
    EXPECT_TRUE(dialog->out[1]->sets.empty());
    EXPECT_TRUE(dialog->main->sets.empty());

    // Releases the joint without copying, so that the third click joins afresh and finds the
    // values set below.
    Click(dialog->TabButton(3));
    EXPECT_EQ(link.JoinedChannels.load(), 0);

    // Source and partner lie a fixed distance apart within each kind: 40 and 100 for a band, 24
    // and 32 for a filter, 11 and 13 for a route.
    link.table[40].value = 1200;   // band 0 frequency of group 0
    link.table[11].value = 25601;  // route input 1 -> output 1
    link.table[24].value = 7;
    link.table[32].value = 7;  // already equal
    Click(dialog->TabButton(3));
    EXPECT_EQ(link.JoinedChannels.load(), 1);
    EXPECT_EQ(PendingSlots(), (std::vector<int>{13, 100}));
    EXPECT_EQ(link.table[100].Value(), 1200);
    EXPECT_EQ(link.table[13].Value(), 25601);
    // The partner's control is updated along with its slot: item 15 is the frequency of band 0,
    // and item 1 on the main page is the route from input 1 to output 2.
    EXPECT_EQ(dialog->out[1]->sets, (std::vector<std::pair<int, std::int32_t>>{{15, 1200}}));
    EXPECT_EQ(dialog->main->sets, (std::vector<std::pair<int, std::int32_t>>{{1, 25601}}));
}

TEST_F(MainWindowTest, ClosingAsksFirstAndNoLeavesEverythingRunning) {
    answer = kAnswerNo;
    dialog->close();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Whether to exit the program!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Tip!"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Link().state.LinkRunning.load(), 1);
    EXPECT_NE(dialog->Engine().CurrentPhase(), LinkEngine::Phase::Stopped);

    // Enter never closes; Escape and the close button ask the same question.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &enter);
    // The count must stay at 1: a QDialog lets Enter press its default button, which could
    // otherwise end the window.
    EXPECT_EQ(boxes.size(), 1u);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &escape);
    EXPECT_EQ(boxes.size(), 2u);
    Click(dialog->CaptionButton(2));
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(dialog->isVisible());

    answer = kAnswerYes;
    // The link thread and the skin have to be gone by the time close() returns, as the checks
    // follow without a Flush().
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Engine().CurrentPhase(), LinkEngine::Phase::Stopped);
    EXPECT_FALSE(dialog->Skin().IsReady());
}

// Escape asks the close question with No focused: Escape then Enter, as a user who dismisses
// what is in front of them, leaves the program running. The box is shown and runs a real nested
// event loop while it is open.
TEST_F(MainWindowTest, EscapeThenEnterLeavesTheProgramRunning) {
    // No answer is preset here: Enter presses whichever button has the focus, so the outcome rests
    // on that button being No.
    answerWithEnter = true;
    boxOpenUntil = [](const ShownBox&) { return true; };
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &escape);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Whether to exit the program!"));
    EXPECT_EQ(boxes[0].focused, QStringLiteral("No"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Link().state.LinkRunning.load(), 1);
    EXPECT_NE(dialog->Engine().CurrentPhase(), LinkEngine::Phase::Stopped);
}

TEST_F(MainWindowTest, CornerClickShowsAboutAndTheTopBarMovesTheWindow) {
    dialog->move(100, 100);
    // The corner ends between x 9 and x 10: a click at (9, 9) opens the About box, while the press
    // at (10, 9) further down starts a drag.
    test::Press(dialog.get(), QPoint(9, 9));
    test::Release(dialog.get(), QPoint(9, 9));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("About"));
    // The build time is the program's one build stamp, whose day --version prints.
    const QString stamp = QString::fromStdString(std::string(BuildStamp()));
    // The form is checked on its own because an empty stamp would still match itself in the About
    // text below.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(stamp)
                    .hasMatch())
        << stamp.toStdString();
    EXPECT_TRUE(stamp.startsWith(QString::fromStdString(std::string(BuildDate()))));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Software version QV418N-V6.5000\nVX ") + stamp);
    EXPECT_EQ(dialog->pos(), QPoint(100, 100));

    test::Press(dialog.get(), QPoint(10, 9));
    EXPECT_EQ(dialog->cursor().shape(), Qt::PointingHandCursor);
    test::Move(dialog.get(), QPoint(60, 29), Qt::LeftButton);
    test::Release(dialog.get(), QPoint(60, 29));
    EXPECT_EQ(boxes.size(), 1u);
    // The drag from (10, 9) to (60, 29) is a shift of (50, 20), added to the starting position
    // (100, 100).
    EXPECT_EQ(dialog->pos(), QPoint(150, 120));
    EXPECT_EQ(dialog->cursor().shape(), Qt::ArrowCursor);

    // Below the bar a press does not move the window.
    test::Press(dialog.get(), QPoint(500, 40));
    test::Move(dialog.get(), QPoint(550, 60), Qt::LeftButton);
    test::Release(dialog.get(), QPoint(550, 60));
    EXPECT_EQ(dialog->pos(), QPoint(150, 120));
}

TEST_F(ShellFixture, StoredLanguageWinsAndLocalePicksOtherwise) {
    // With nothing stored yet, the locale decides the language.
    Start(kLinkAsleep, "zh_HK");
    EXPECT_EQ(GetLanguageIndex(), kTraditionalChinese);
    EXPECT_EQ(TabText(2), QStringLiteral("系統"));
    dialog.reset();

    ASSERT_TRUE(Settings().SetLanguage(2));
    // The locale is Chinese again, so English can come only from the stored 2.
    Start(kLinkAsleep, "zh_CN");
    EXPECT_EQ(GetLanguageIndex(), kEnglish);
    EXPECT_EQ(TabText(2), QStringLiteral("System"));
}

}  // namespace
}  // namespace qv
