// The mode window as a window: its controls, its timer, its texts, and how the main window's
// "System" tab runs it.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "pages/settings_lists.h"
#include "presets/settings_store.h"
#include "tests/mode_window/mode_window_fixture.h"

namespace qv {
namespace {

using test::Flush;
using test::ModeWindowFixture;
using test::WaitUntil;

TEST_F(ModeWindowFixture, TheWindowHoldsItsFiveGroupsAndTwoReportLists) {
    Start(kLinkAsleep);
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("System"));
    EXPECT_EQ(window->size(), QSize(500, 360));
    EXPECT_TRUE(window->isModal() || window->parentWidget() == dialog.get());

    const QString titles[] = {QStringLiteral("Machine mode storage(right mouse menu)"),
                              QStringLiteral("Computer mode storage"), QStringLiteral("Language"),
                              QStringLiteral("Computer"), QStringLiteral("Noise Gate")};
    for (int i = 0; i < ModeWindow::kGroupCount; ++i) {
        EXPECT_EQ(window->Group(i)->title(), titles[i]) << i;
        EXPECT_EQ(window->Group(i)->isVisible(), i != ModeWindow::kHiddenGroup) << i;
    }
    EXPECT_EQ(window->Group(0)->geometry(), QRect(10, 10, 210, 205));

    for (ModeListView* list :
         {static_cast<ModeListView*>(Modes()), static_cast<ModeListView*>(Presets())}) {
        EXPECT_EQ(list->columnCount(), 2);
        EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("Model"));
        EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Model Name"));
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_TRUE(list->showGrid());
        const int width = list->viewport()->width();
        EXPECT_EQ(list->columnWidth(0), width / 4);
        EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), width);
    }
    EXPECT_EQ(Modes()->geometry(), QRect(15, 30, 200, 180));
    EXPECT_EQ(Presets()->geometry(), QRect(265, 30, 200, 180));
    EXPECT_EQ(Modes()->rowCount(), 6);
    const QString names[] = {"User:1", "User:2", "User:3", "Meet:1", "Meet:2", "Meet:3"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(Modes()->item(row, 0)->text(), QString::number(row + 1));
        EXPECT_EQ(Modes()->NameAt(row), names[row]);
    }
    // The third list exists but is never shown.
    QComboBox* unused = nullptr;
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (ControlId(list) == SettingsLists::kUnusedId) unused = list;
    }
    ASSERT_NE(unused, nullptr);
    EXPECT_FALSE(unused->isVisible());
}

// The timer runs from showing to closing; Enter never closes the window, Escape does.
TEST_F(ModeWindowFixture, TheTimerRunsWhileShownAndEnterDoesNotClose) {
    Start(kLinkAsleep);
    Open();
    EXPECT_TRUE(window->TimerRunning());
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        Flush();
        EXPECT_TRUE(window->isVisible()) << key;
    }
    // The timer asks the link thread for the current mode again.
    Slot& mode = dialog->Link().table[kSlotCurrentMode];
    mode.readRequest = 0;
    EXPECT_TRUE(WaitUntil([&] { return mode.IsReadRequested(); }, std::chrono::seconds(2)));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &escape);
    Flush();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TimerRunning());
    mode.readRequest = 0;
    WaitUntil([] { return false; }, std::chrono::milliseconds(700));
    EXPECT_FALSE(mode.IsReadRequested());
}

// The processor's current mode reads "N-Now" and its row is highlighted, at opening and when
// the timer sees it change; the window remembers the mode it saw across openings.
TEST_F(ModeWindowFixture, TheCurrentModeIsShownAndFollowed) {
    Start(kLinkAsleep, "zh_CN");
    LinkContext& link = dialog->Link();
    link.table[kSlotCurrentMode].value = 3;
    Open();
    EXPECT_EQ(Modes()->item(2, 0)->text(), QStringLiteral("3-当前"));
    EXPECT_EQ(Modes()->NameAt(2), QStringLiteral("自定义:3"));
    EXPECT_EQ(Modes()->NameAt(5), QStringLiteral("会议:3"));
    EXPECT_EQ(Modes()->HighlightedRow(), 2);
    EXPECT_EQ(Modes()->item(0, 0)->text(), QStringLiteral("1"));

    link.modeNames.changed = 1;
    link.table[kSlotCurrentMode].value = 5;
    window->TimerStep();
    EXPECT_EQ(rememberedMode, 5);
    EXPECT_EQ(link.modeNames.changed.load(), 0);
    EXPECT_EQ(Modes()->item(4, 0)->text(), QStringLiteral("5-当前"));
    EXPECT_EQ(Modes()->item(2, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(Modes()->HighlightedRow(), 4);
    EXPECT_TRUE(link.table[kSlotCurrentMode].IsReadRequested());

    // A mode the window has seen already is not taken again at the next opening.
    window->close();
    link.modeNames.changed = 1;
    Open();
    window->TimerStep();
    EXPECT_EQ(link.modeNames.changed.load(), 1);
    EXPECT_EQ(Modes()->HighlightedRow(), 4);
}

// The main window's "System" tab runs the window modally with the link's state, the stored link
// type and the job outcomes; a job asked for in it goes on after it closes.
TEST_F(ModeWindowFixture, TheSystemTabRunsTheWindowAndItsJobsOutliveIt) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    WriteIniInt(kConfigurationFile, kLinkModeKey, 2);
    const std::uint64_t stores = sim.ReceivedCount(17);
    bool seen = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* modal = dynamic_cast<ModeWindow*>(QApplication::activeModalWidget());
        if (modal == nullptr || seen) return;
        seen = true;
        EXPECT_EQ(modal->parentWidget(), dialog.get());
        EXPECT_TRUE(modal->TimerRunning());
        EXPECT_EQ(modal->Settings()->LinkTypeList()->currentText(), QStringLiteral("WIFI"));
        modal->DeviceModes()->SaveMode(0);
        modal->close();
    });
    driver.start(10);
    const QPoint centre(dialog->TabButton(2)->width() / 2, dialog->TabButton(2)->height() / 2);
    test::Press(dialog->TabButton(2), centre);
    test::Release(dialog->TabButton(2), centre);
    Flush();
    Flush();
    EXPECT_TRUE(seen);
    EXPECT_EQ(dialog->TabButton(2)->ToggleState(), 1);
    // The store was asked for in the window and is served after it closed.
    EXPECT_TRUE(
        WaitUntil([&] { return BoxTexts().contains(QStringLiteral("Save successfully!")); }));
    EXPECT_EQ(sim.ReceivedCount(17), stores + 1);
}

}  // namespace
}  // namespace qv
