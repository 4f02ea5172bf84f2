// The main page in the main window with its link asleep: what the page sends stays in the
// parameter table, where the tests read it.
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "controls/numeric/numeric_box.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "pages/window_messages.h"
#include "tests/main_page/main_page_fixture.h"

namespace qv {
namespace {

using test::Flush;

// Feeds the main page synthetic mouse, wheel, key and list events, then checks parameter slots
// flagged pending, control texts and page pixels. Control goes two ways: a user's gesture writes a
// slot and flags it, while SetItemValue plays a value arriving from the processor and must flag
// nothing. Items and slots are numbered apart: route item 2 * input + output goes to slot 11 +
// input + 2 * output, so item 1 uses slot 13 and item 2 slot 12. Flags outlive a check, so tables
// of cases call ClearPending between rows.
class MainPageTest : public test::MainPageFixture {
  protected:
    // A fatal assertion in StartWindow returns only from that helper, but GoogleTest then skips
    // the test body, so tests can use `page` without a null check.
    void SetUp() override {
        MainPageFixture::SetUp();
        StartWindow(kLinkAsleep);
    }

    const RouteMatrix& Routes() const { return page->Routes(); }
    // Indices start at 0, so In(1) is input 2. The centre is read from the matrix on each call and
    // therefore stays right after the window is resized.
    QPoint In(int i) const { return Routes().InputCentre(i); }
    QPoint Out(int j) const { return Routes().OutputCentre(j); }

    // The user's pick of the entry showing `text` in list `list`.
    void Pick(int list, const QString& text) {
        SkinComboBox* box = page->List(list);
        const int index = box->findText(text);
        // This assertion leaves only Pick when the text is missing. The calling test goes on and
        // fails again at its own checks.
        ASSERT_GE(index, 0) << text.toStdString();
        // Qt emits activated for a user's choice and not for a selection made by code, so the
        // signal is raised by hand to reach the page's sending path.
        emit box->activated(index);
        Flush();
    }
};

TEST_F(MainPageTest, DraggingInputTwoOntoOutputOneRoutesItAtFullLevel) {
    ASSERT_FALSE(Routes().IsRouted({1, 0}));
    // An input dot shows the hand before it is pressed.
    MouseOnPage(QEvent::MouseMove, In(1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(page->cursor().shape(), Qt::PointingHandCursor);
    // The dot is 11 pixels across, so 20 pixels above its centre is clear of it and the hand must
    // go.
    MouseOnPage(QEvent::MouseMove, In(1) + QPoint(0, -20), Qt::NoButton, Qt::NoButton);
    EXPECT_NE(page->cursor().shape(), Qt::PointingHandCursor);
    PressAt(In(1));
    EXPECT_EQ(page->DragInput(), 1);
    EXPECT_EQ(page->cursor().shape(), Qt::PointingHandCursor);
    // The live line follows the mouse in the input's own colour.
    const QPoint midway(1040, 600);
    DragTo(midway);
    EXPECT_EQ(LinePoints(In(1), midway, kPen2), 3);
    // Moving only draws. The slot is written on release, so an abandoned drag has nothing to undo.
    EXPECT_TRUE(Pending().empty());

    ReleaseAt(Out(0));
    EXPECT_FALSE(page->DragInput());
    EXPECT_NE(page->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Pending(), (std::vector<int>{12}));
    // A route value holds the level in its high byte and 1 in its low byte: 100 * 256 + 1 = 25601.
    // The level box for the same route then stands at index 100.
    EXPECT_EQ(SlotValue(12), 25601);
    EXPECT_EQ(page->LevelEdit(2)->Index(), 100);
    EXPECT_TRUE(Routes().IsRouted({1, 0}));
    EXPECT_EQ(RoutePoints({1, 0}, kPen2), 3);
}

// However a drag ends away from an output dot, nothing is sent and no line stays.
TEST_F(MainPageTest, ADragThatEndsAwayFromAnOutputDotChangesNothing) {
    // Halfway between the output dots at y 563 and 634, which integer division puts at y 598,
    // about 35 pixels from either centre.
    const QPoint between(Out(0).x(), (Out(0).y() + Out(1).y()) / 2);
    const QPoint there(1040, 600);
    struct Case {
        const char* name;
        // Runs while the button is still held and the live line is drawn to `there`.
        std::function<void()> end;
    };
    const Case cases[] = {
        {"released between the output dots", [&] { ReleaseAt(between); }},
        {"released outside the window", [&] { ReleaseAt(QPoint(1500, 900)); }},
        {"released elsewhere: the next move has no button",
         [&] { MouseOnPage(QEvent::MouseMove, there, Qt::NoButton, Qt::NoButton); }},
        {"page hidden",
         [&] {
             // Hiding alone has to cancel the drag. The page is shown again at once so that its
             // pixels can be checked and the next case can press on it.
             page->hide();
             page->show();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressAt(In(0));
        DragTo(between);
        DragTo(there);
        // Proves the line was there before the ending ran; otherwise finding no line afterwards
        // would mean nothing.
        ASSERT_EQ(LinePoints(In(0), there, kPen1), 3);
        c.end();
        Flush();
        EXPECT_FALSE(page->DragInput());
        EXPECT_EQ(LinePoints(In(0), there, kPen1), 0);
        EXPECT_TRUE(Pending().empty());
        // A word has one bit per output, 1 for output 1 and 2 for output 2, so 0 means that this
        // input feeds neither.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Routes().Word(i), 0u);
        // A later release finishes nothing.
        ReleaseAt(Out(0));
        // Output 1 is a valid target, so a drag still held at this point would have written slot
        // 11.
        EXPECT_TRUE(Pending().empty());
    }
}

TEST_F(MainPageTest, ARightClickOnALineOrItsExtensionRemovesThatRoute) {
    struct Case {
        const char* name;
        int item;      // the only route set
        // The clicks are up to 2 pixels off the line. (1160, 565) lies 50 pixels beyond the output
        // dot at x 1110 and 2 below the line at y 563, so a route can be hit on its extension as
        // well as between its dots.
        QPoint click;  // on or near its line
        int slot;      // written with 0
    };
    // Input 1 to output 2 climbs from (966, 563) to (1110, 634): 71 pixels over 144.
    const Case cases[] = {
        {"past the output dot", 0, QPoint(1160, 565), 11},
        {"before the input dot", 3, QPoint(920, 632), 14},
        {"on the line", 2, QPoint(1038, 599), 12},
        // The straight line 1 -> 1 (y 563) passes 2 pixels above this point too, but that route
        // is not set and has no line: the click belongs to the line drawn.
        {"near the input, beside an unset route", 1, QPoint(970, 565), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->SetItemValue(c.item, 25601);
        // The fallback route lets a miss reach the comparison below as a plain failure instead of
        // dereferencing an empty optional.
        const Route route = Routes().LineNear(c.click).value_or(Route{-1, -1});
        ASSERT_EQ(MainPage::RouteItem(route), c.item);
        RightClickAt(c.click);
        // Setting the route through SetItemValue flagged nothing, so the one pending slot comes
        // from the click. For the crossing routes, item 2 must give slot 12 and item 1 slot 13.
        EXPECT_EQ(Pending(), (std::vector<int>{c.slot}));
        EXPECT_EQ(SlotValue(c.slot), 0);
        EXPECT_EQ(page->LevelEdit(c.item)->Index(), 0);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Routes().Word(i), 0u);
        ClearPending();
    }
    // Far from any line: nothing.
    page->SetItemValue(0, 25601);
    // Twelve pixels below the only line drawn, at y 563, against the 2 pixels that still counted
    // as a hit above.
    RightClickAt(QPoint(1038, 575));
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(Routes().IsRouted({0, 0}));
}

TEST_F(MainPageTest, RouteValuesFromTheProcessorDrawAndRemoveLines) {
    page->SetItemValue(0, 25601);
    EXPECT_EQ(page->LevelEdit(0)->Index(), 100);
    EXPECT_EQ(page->GetItemValue(0), 25601);
    EXPECT_EQ(RoutePoints({0, 0}, kPen1), 3);
    // Level 12 gives 3073. The line is drawn in full whatever the level, and the value must read
    // back with the level intact.
    page->SetItemValue(3, 12 * 256 + 1);
    EXPECT_EQ(page->GetItemValue(3), 12 * 256 + 1);
    EXPECT_EQ(RoutePoints({1, 1}, kPen2), 3);

    // 255 has a high byte of 0, so its level is 0. It removes the route and reads back as 0, not
    // as 255.
    page->SetItemValue(0, 255);
    EXPECT_EQ(page->GetItemValue(0), 0);
    EXPECT_FALSE(Routes().IsRouted({0, 0}));
    EXPECT_EQ(RoutePoints({0, 0}, kPen1), 0);
    // The other input's line must survive the redraw that removes the first one.
    EXPECT_EQ(RoutePoints({1, 1}, kPen2), 3);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(MainPageTest, ListsSendTheirItems) {
    struct Case {
        int list;
        QString text;
        int slot;
        // Each list has its own coding. Points are sent as they are, shift in tenths of a hertz
        // (2.5 Hz is 25), and depth as (dB + 50) * 10, so -12 dB is 380. Speed sends the entry's
        // index.
        std::int32_t value;
    };
    const Case cases[] = {
        {MainPage::kListPoints, QStringLiteral("17"), 2, 17},
        {MainPage::kListDepth, QStringLiteral("-12db"), 4, 380},
        {MainPage::kListShift, QStringLiteral("2.5Hz"), 6, 25},
        {MainPage::kListShift, QStringLiteral("8.0Hz"), 6, 80},
        {MainPage::kListSpeed, QStringLiteral("Slow"), 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Pick(c.list, c.text);
        EXPECT_EQ(Pending(), (std::vector<int>{c.slot}));
        EXPECT_EQ(SlotValue(c.slot), c.value);
        // Without this the next case would find the earlier slot still flagged, and its exact
        // comparison would fail.
        ClearPending();
    }
    // Entries from 1.0 to 8.0 Hz in steps of 0.1 make 71. Depth runs from -30 dB at entry 0 to -6
    // dB at entry 24, which is 200 to 440 as sent.
    EXPECT_EQ(page->List(MainPage::kListShift)->count(), 71);
    EXPECT_EQ(page->List(MainPage::kListPoints)->count(), 50);
    EXPECT_EQ(page->List(MainPage::kListDepth)->itemText(0), QStringLiteral("-30db"));
    EXPECT_EQ(page->List(MainPage::kListDepth)->itemText(24), QStringLiteral("-6db"));

    // The list of modes has no slot behind it, so a pick there must leave the table untouched.
    Pick(MainPage::kListMode, QStringLiteral("Meet:2"));
    EXPECT_TRUE(Pending().empty());
}

TEST_F(MainPageTest, SwitchesSendTheirStateAndSayIt) {
    SkinButton* shift = page->Button(MainPage::kButtonShift);
    EXPECT_EQ(shift->Text(), QStringLiteral("FBE ON"));
    Click(shift);
    // Toggle states are 1 and 2, not 0 and 1. For this switch, state 2 sends 0 and state 1 sends
    // 1.
    EXPECT_EQ(shift->ToggleState(), 2);
    EXPECT_EQ(SlotValue(5), 0);
    EXPECT_EQ(shift->Text(), QStringLiteral("FBE OFF"));
    Click(shift);
    EXPECT_EQ(shift->ToggleState(), 1);
    EXPECT_EQ(SlotValue(5), 1);
    EXPECT_EQ(shift->Text(), QStringLiteral("FBE ON"));

    SkinButton* notch = page->Button(MainPage::kButtonNotch);
    Click(notch);
    // The polarity is opposite to the shift switch: 1 in slot 1 means the notches are bypassed, so
    // the text says OFF while the value is 1.
    EXPECT_EQ(SlotValue(1), 1);  // the notches are passed
    EXPECT_EQ(notch->Text(), QStringLiteral("Notch OFF"));
    // Pending lists slots in rising order, not in the order of the clicks, and two clicks on one
    // switch leave a single entry.
    EXPECT_EQ(Pending(), (std::vector<int>{1, 5}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainPageTest, ClearSendsTheCommandAndConfirmsWithoutAProcessor) {
    // States the precondition: the confirmation below has to appear although no processor is there
    // to answer.
    ASSERT_NE(window->Engine().CurrentPhase(), LinkEngine::Phase::Serving);
    Click(page->Button(MainPage::kButtonClear));
    EXPECT_EQ(Pending(), (std::vector<int>{7}));
    EXPECT_EQ(SlotValue(7), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Clear Success!"));
    EXPECT_EQ(boxes[0].caption, window->windowTitle());
}

TEST_F(MainPageTest, HiddenButtonsShowAnOutputPage) {
    // These buttons lie at negative coordinates, out of the user's reach. Click sends its events
    // straight to the widget, so their position does not matter. Output 2 is page number 1 and
    // output 1 is page number 0.
    Click(page->Button(MainPage::kButtonOut2));
    EXPECT_TRUE(window->PageByNumber(1)->isVisible());
    EXPECT_FALSE(window->PageByNumber(0)->isVisible());
    Click(page->Button(MainPage::kButtonOut1));
    EXPECT_TRUE(window->PageByNumber(0)->isVisible());
    for (const int silent : {MainPage::kButtonLoad, MainPage::kButtonSave}) {
        Click(page->Button(silent));
    }
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainPageTest, ValuesFromTheProcessorShowAndReadBack) {
    struct Case {
        int item;
        std::int32_t value;
        // Equal to the value sent except for item 10, which reads 1 even after receiving 0.
        std::int32_t readBack;
    };
    const Case cases[] = {
        {4, 1, 1},     {4, 0, 0}, {5, 17, 17}, {5, 50, 50}, {6, 2, 2},   {7, 380, 380},
        {7, 200, 200}, {8, 0, 0}, {8, 1, 1},   {9, 25, 25}, {9, 10, 10}, {10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        page->SetItemValue(c.item, c.value);
        EXPECT_EQ(page->GetItemValue(c.item), c.readBack);
    }
    // The last value given to item 9 was 10, which is 1.0 Hz. The order of the cases therefore
    // matters, both here and for the values expected to persist below.
    EXPECT_EQ(page->List(MainPage::kListShift)->CurText(), QStringLiteral("1.0Hz"));
    EXPECT_EQ(page->Button(MainPage::kButtonShift)->Text(), QStringLiteral("FBE ON"));
    EXPECT_EQ(page->GetItemValue(12), 0);

    // The two counts share one value, left in the high byte and right in the low byte: 515 = 2 *
    // 256 + 3.
    page->SetItemValue(11, 515);
    EXPECT_EQ(page->Label(MainPage::kLabelNotchCounts)->Text(), QStringLiteral("Current L:2 R:3"));

    // Values no entry shows leave the lists as they were; a speed beyond the list shows the
    // first entry.
    const Case bad[] = {{5, 51, 50}, {5, 0, 50}, {7, 100, 200}, {7, 450, 200},
                        {9, 95, 10}, {9, 5, 10}, {6, 3, 0},     {6, -1, 0}};
    // Most of these lie just past an end of their list: points 0 and 51 around 1 to 50, or depth
    // 450 one step above 440. The read-back is the last good value from the first table, save for
    // speed, which drops from 2 to 0.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.value);
        page->SetItemValue(c.item, c.value);
        EXPECT_EQ(page->GetItemValue(c.item), c.readBack);
    }
    EXPECT_TRUE(Pending().empty());
}

// A value from the processor moves the list's own entry with its face, so the wheel and the
// keys step from the entry shown, not from the one the user picked before.
TEST_F(MainPageTest, TheWheelAndTheKeysStepFromTheEntryTheProcessorSet) {
    // Builds a step to be run later on whichever list a case names. One wheel notch is 120 units;
    // a negative delta turns the wheel towards the user and moves to the next entry.
    const auto wheel = [](int delta) {
        return [delta](QWidget* list) {
            const QPointF at(list->width() / 2.0, list->height() / 2.0);
            QWheelEvent event(at, list->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Delivered directly and synchronously to the list, so neither the mouse position nor
            // the keyboard focus of the real desktop plays a part.
            QApplication::sendEvent(list, &event);
        };
    };
    const auto key = [](int k) {
        return [k](QWidget* list) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(list, &event);
        };
    };
    struct Case {
        const char* name;
        int list;
        QString picked;  // the user's earlier pick
        int item;
        std::int32_t received;
        // In the first case the user picked 40 and the processor then sent 12. A notch down must
        // give 13; 41 would show that the step started from the old pick.
        std::function<void(QWidget*)> step;
        int slot;
        // Empty for Up at entry 0, where there is nowhere to go and so nothing to report.
        std::optional<std::int32_t> sent;  // nothing: nothing is sent
        QString shown;
    };
    const Case cases[] = {
        {"12 points, a notch down", MainPage::kListPoints, QStringLiteral("40"), 5, 12, wheel(-120),
         2, 13, QStringLiteral("13")},
        {"12 points, a notch up", MainPage::kListPoints, QStringLiteral("1"), 5, 12, wheel(120), 2,
         11, QStringLiteral("11")},
        {"shift 3.0 Hz, a notch down", MainPage::kListShift, QStringLiteral("1.1Hz"), 9, 30,
         wheel(-120), 6, 31, QStringLiteral("3.1Hz")},
        {"depth -12 dB, Down", MainPage::kListDepth, QStringLiteral("-25db"), 7, 380,
         key(Qt::Key_Down), 4, 390, QStringLiteral("-11db")},
        {"depth -12 dB, Page Up", MainPage::kListDepth, QStringLiteral("-25db"), 7, 380,
         key(Qt::Key_PageUp), 4, 370, QStringLiteral("-13db")},
        {"speed at entry 0, Up", MainPage::kListSpeed, QStringLiteral("Slow"), 6, 0,
         key(Qt::Key_Up), 3, std::nullopt, QStringLiteral("Speed")},
        {"speed at entry 0, Page Down", MainPage::kListSpeed, QStringLiteral("Slow"), 6, 0,
         key(Qt::Key_PageDown), 3, 1, QStringLiteral("Default")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pick(c.list, c.picked);
        // The pick has just flagged the same slot that the step will use. Left set, the flag would
        // hide a step that sent nothing and break the case that expects no sending.
        ClearPending();
        page->SetItemValue(c.item, c.received);
        c.step(page->List(c.list));
        Flush();
        if (c.sent) {
            EXPECT_EQ(Pending(), (std::vector<int>{c.slot}));
            EXPECT_EQ(SlotValue(c.slot), *c.sent);
        } else {
            EXPECT_TRUE(Pending().empty());
        }
        const SkinComboBox* list = page->List(c.list);
        // Reads the list's own current entry, which must have moved along with the value sent.
        EXPECT_EQ(list->itemText(list->CurSel()).toStdString(), c.shown.toStdString());
        ClearPending();
    }
}

TEST_F(MainPageTest, TextsFollowTheLanguageAndKeepTheSelections) {
    page->SetItemValue(6, 2);
    // No processor item stands behind the mode list, so its selection is set directly. Entry 4 is
    // the second of the meeting modes.
    page->List(MainPage::kListMode)->SetCurSel(4);
    // The high byte is 3 and the low byte 5, giving L:3 R:5 in each language.
    page->SetItemValue(11, 0x0305);
    page->SetItemValue(4, 1);

    struct Expected {
        Language language;
        QString notchCounts;
        QString notchButton;
        QString speed;
        QString mode;
        QString route;
    };
    const Expected languages[] = {
        {kSimplifiedChinese, QStringLiteral("当前抑制点数 L:3 R:5"), QStringLiteral("啸叫抑制关"),
         QStringLiteral("慢速"), QStringLiteral("会议:2"), QStringLiteral("路由设置")},
        {kTraditionalChinese, QStringLiteral("當前抑製點數 L:3 R:5"), QStringLiteral("啸叫抑制关"),
         QStringLiteral("慢速"), QStringLiteral("會議:2"), QStringLiteral("路由設置")},
        {kEnglish, QStringLiteral("Current L:3 R:5"), QStringLiteral("Notch OFF"),
         QStringLiteral("Slow"), QStringLiteral("Meet:2"), QStringLiteral("Route")},
    };
    for (const Expected& e : languages) {
        SCOPED_TRACE(static_cast<int>(e.language));
        window->Language().Set(e.language);
        // Setting the language does not itself wait for new texts. The message is queued, and the
        // Flush after it lets the window handle it before anything is read.
        PostMessage(window.get(), WM_APPLY_TEXTS, 0, 0);
        Flush();
        SkinComboBox* speed = page->List(MainPage::kListSpeed);
        SkinComboBox* modes = page->List(MainPage::kListMode);
        EXPECT_EQ(page->Label(MainPage::kLabelNotchCounts)->Text(), e.notchCounts);
        EXPECT_EQ(page->Button(MainPage::kButtonNotch)->Text(), e.notchButton);
        // Giving the entries new texts must not lose the selection, so the index is checked as
        // well as the text.
        EXPECT_EQ(speed->CurSel(), 2);
        EXPECT_EQ(speed->itemText(speed->CurSel()), e.speed);
        EXPECT_EQ(modes->itemText(modes->CurSel()), e.mode);
        EXPECT_EQ(page->Label(MainPage::kLabelRoute)->Text(), e.route);
    }
    // English was the last language in the loop and is still in force here. The label's trailing
    // blank is part of the expected text.
    EXPECT_EQ(page->Label(3)->Text(), QStringLiteral("Speed "));
    EXPECT_EQ(page->Button(MainPage::kButtonClear)->Text(), QStringLiteral("Clear"));
    EXPECT_EQ(page->Button(MainPage::kButtonOut1)->Text(), QStringLiteral("PEQ/Limit"));
    EXPECT_EQ(page->List(MainPage::kListSpeed)->itemText(0), QStringLiteral("Speed"));
    // Changing the texts of lists and switches must not look like a user's change to the
    // processor.
    EXPECT_TRUE(Pending().empty());
}

// Every text of the page, seen or not, in each of the three languages.
TEST_F(MainPageTest, EveryTextOfThePageInEveryLanguage) {
    // The notch switch lit ("off"), the shift switch dark ("on"): both kinds of switch text.
    page->SetItemValue(4, 1);
    page->SetItemValue(8, 1);
    // These helpers return closures and not texts, so each row is read anew after every change of
    // language.
    const auto label = [this](int i) { return [this, i] { return page->Label(i)->Text(); }; };
    const auto button = [this](int i) { return [this, i] { return page->Button(i)->Text(); }; };
    const auto entry = [this](int list, int i) {
        return [this, list, i] { return page->List(list)->itemText(i); };
    };
    struct Row {
        const char* name;
        std::function<QString()> read;
        // Indexed by the Language value itself, so the three enumerators have to keep the values
        // 0, 1 and 2 in this order.
        std::array<const char*, 3> texts;  // simplified Chinese, traditional Chinese, English
    };
    const Row rows[] = {
        {"label 0", label(0), {"移频频率", "移频频率", "FREQB"}},
        {"label 1", label(1), {"抑制点数", "抑製點數", "Points"}},
        {"label 2", label(2), {"抑制深度", "抑制深度", "Deep"}},
        {"label 3", label(3), {"检查速度", "检查速度", "Speed "}},
        {"label 4", label(4), {"啸叫抑制开关", "嘯叫抑製開關", "Notch Pass"}},
        {"label 5", label(5), {"移频开关", "移频开关", "FBE ON/OFF"}},
        {"label 6", label(6), {"清除啸叫点", "清除啸叫点", "Clear"}},
        {"label 7", label(7), {"当前抑制点数", "當前抑製點數", "Current"}},
        {"label 8", label(8), {"模式", "模式", "Model"}},
        {"label 9", label(9), {"模式序号:", "模式序號:", "NO.:"}},
        {"label 10", label(10), {"路由设置", "路由設置", "Route"}},
        {"button 0", button(0), {"均衡器/限幅", "均衡器/限幅", "PEQ/Limit"}},
        {"button 1", button(1), {"均衡器/限幅", "均衡器/限幅", "PEQ/Limit"}},
        {"button 2", button(2), {"移频开", "移频开", "FBE ON"}},
        {"button 3", button(3), {"啸叫抑制关", "啸叫抑制关", "Notch OFF"}},
        {"button 4", button(4), {"清除啸叫点", "清除啸叫点", "Clear"}},
        {"button 5", button(5), {"调用模式", "調用模式", "Load"}},
        {"button 6", button(6), {"保存模式", "保存模式", "Save"}},
        {"speed 0", entry(3, 0), {"快速", "快速", "Speed"}},
        {"speed 1", entry(3, 1), {"默认", "默认", "Default"}},
        {"speed 2", entry(3, 2), {"慢速", "慢速", "Slow"}},
        {"mode 0", entry(4, 0), {"自定义:1", "自定義:1", "User:1"}},
        {"mode 2", entry(4, 2), {"自定义:3", "自定義:3", "User:3"}},
        {"mode 3", entry(4, 3), {"会议:1", "會議:1", "Meet:1"}},
        {"mode 5", entry(4, 5), {"会议:3", "會議:3", "Meet:3"}},
    };
    for (const Language language : {kSimplifiedChinese, kTraditionalChinese, kEnglish}) {
        window->Language().Set(language);
        PostMessage(window.get(), WM_APPLY_TEXTS, 0, 0);
        Flush();
        for (const Row& r : rows) {
            // Compared as UTF-8 strings, so that a failure prints readable text along with the row
            // and the language.
            EXPECT_EQ(r.read().toStdString(), r.texts[static_cast<std::size_t>(language)])
                << r.name << ", language " << static_cast<int>(language);
        }
    }
    EXPECT_TRUE(Pending().empty());
}

TEST_F(MainPageTest, LayoutPlacesTheCornerAndScalesWithTheWindow) {
    EXPECT_EQ(page->Button(MainPage::kButtonShift)->geometry(), QRect(1084, 170, 75, 28));
    // Controls that are not for the user are placed at x -1000 instead of being hidden, so they
    // keep working while out of sight.
    EXPECT_EQ(page->Button(MainPage::kButtonOut2)->geometry(), QRect(-1000, 202, 100, 19));
    EXPECT_EQ(page->Label(MainPage::kLabelRoute)->geometry(), QRect(900, 394, 275, 28));
    EXPECT_LT(page->Label(MainPage::kLabelNotchCounts)->geometry().bottom(), -1000);
    EXPECT_LT(page->Label(9)->geometry().right(), -1000);
    EXPECT_EQ(page->LevelEdit(3)->geometry().left(), -1000);
    EXPECT_EQ(page->List(MainPage::kListMode)->geometry().left(), -1000);
    // An 11 pixel square starting at (961, 629) has its centre at (966, 634), the point where the
    // lines of input 2 begin.
    EXPECT_EQ(Routes().InputDot(1), QRect(961, 629, 11, 11));
    // Only the corner belongs to the page: the output pages show elsewhere.
    EXPECT_TRUE(page->mask().contains(QPoint(1100, 200)));
    EXPECT_TRUE(page->mask().contains(OnPage(In(0))));
    // The mask decides which points belong to the page. These two lie left of the corner and must
    // stay with the output pages.
    EXPECT_FALSE(page->mask().contains(QPoint(500, 300)));
    EXPECT_FALSE(page->mask().contains(QPoint(950, 300)));

    // Twice the design size in both directions, so the shift button's left edge goes from 1084 to
    // 2168 and its height from 28 to 56.
    window->resize(2418, 1408);
    Flush();
    EXPECT_EQ(page->Button(MainPage::kButtonShift)->geometry(), QRect(2168, 340, 150, 56));
    EXPECT_DOUBLE_EQ(page->Button(MainPage::kButtonShift)->FontSize(), 24.0);
    EXPECT_EQ(Routes().InputDot(0), QRect(1922, 1116, 22, 22));
    EXPECT_TRUE(page->mask().contains(QPoint(2200, 400)));

    // The matrix works at the new size.
    Drag(In(0), Out(1));
    // The drag used centres taken after the resize. Input 1 to output 2 is item 1, hence slot 13.
    EXPECT_EQ(Pending(), (std::vector<int>{13}));
    EXPECT_EQ(RoutePoints({0, 1}, kPen1), 3);
}

// The Tab key walks the lists on screen and never into a control nobody can see, where typing
// would change a route level without drawing or removing its line.
TEST_F(MainPageTest, TheTabKeyNeverReachesAControlNeverSeen) {
    // Nor does the focus the window gives at start, which would report the level to the
    // processor as a change.
    EXPECT_TRUE(Pending().empty());
    // Begins on a list that is on screen, so the walk has a known start.
    page->List(MainPage::kListShift)->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached;
    // Twelve presses are more than the four visible lists need, which leaves room for other
    // controls in the chain and for wrapping round.
    for (int i = 0; i < 12; ++i) {
        // Asks the window and not the application, because the window remembers its focused child
        // even when it is not the active window.
        QWidget* focused = window->focusWidget();
        ASSERT_NE(focused, nullptr);
        // Recorded before Tab is pressed, so the starting list counts as reached too.
        reached.push_back(focused);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused, &tab);
    }
    // Stops before the mode list, which is off screen and must not be among those reached.
    for (int i = 0; i < MainPage::kListMode; ++i) {
        EXPECT_NE(std::find(reached.begin(), reached.end(), page->List(i)), reached.end()) << i;
    }
    for (QWidget* w : reached) {
        // Unseen controls sit at negative x, so a left edge at 0 or beyond tells the visible ones
        // apart.
        EXPECT_GE(w->mapTo(window.get(), QPoint()).x(), 0) << w->metaObject()->className();
    }
    // Gaining and losing the focus along the way must not send a value either.
    EXPECT_TRUE(Pending().empty());
}

}  // namespace
}  // namespace qv
