// The mode window as a window: its controls, its timer, its texts, and how the main window's
// "System" tab runs it.
#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "pages/settings_lists.h"
#include "presets/settings.h"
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

// The timer beats every 500 ms from showing to closing, and each beat asks the link thread to
// read slot 159 again.
TEST_F(ModeWindowFixture, TheTimerBeatsEvery500MsWhileShown) {
    Start(kLinkAsleep);
    Open();
    const auto timers = [&] {
        return QAbstractEventDispatcher::instance()->registeredTimers(window.get());
    };
    ASSERT_EQ(timers().size(), 1);
    EXPECT_EQ(timers()[0].interval, 500);
    EXPECT_TRUE(window->TimerRunning());

    Slot& mode = dialog->Link().table[kSlotCurrentMode];
    mode.readRequest = 0;
    QTimerEvent beat(timers()[0].timerId);
    QApplication::sendEvent(window.get(), &beat);
    EXPECT_TRUE(mode.IsReadRequested());

    window->close();
    EXPECT_FALSE(window->TimerRunning());
    EXPECT_TRUE(timers().isEmpty());
    // Shown again, it beats again at the same period.
    window->show();
    ASSERT_EQ(timers().size(), 1);
    EXPECT_EQ(timers()[0].interval, 500);
}

// Enter never closes the window, not even through a default button, wherever the focus is;
// Escape does.
TEST_F(ModeWindowFixture, EnterDoesNotCloseTheWindowEscapeDoes) {
    Start(kLinkAsleep);
    Open();
    // A window like this one's design carries a default button that Enter would press.
    auto* button = new QPushButton(QStringLiteral("OK"), window.get());
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, window.get(), &QDialog::accept);
    button->show();
    QWidget* focusable[] = {Modes(), Presets(), window->Settings()->LanguageList(),
                            window->Settings()->LinkTypeList()};
    for (QWidget* at : focusable) {
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            at->setFocus();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(at, &press);
            Flush();
            EXPECT_TRUE(window->isVisible()) << at->metaObject()->className() << " " << key;
        }
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(requests.empty());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &escape);
    Flush();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TimerRunning());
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

    // Slot 159 reading 0 (no mode reported) changes no highlight.
    link.table[kSlotCurrentMode].value = 0;
    window->TimerStep();
    EXPECT_EQ(rememberedMode, 0);
    EXPECT_EQ(Modes()->item(4, 0)->text(), QStringLiteral("5"));
    EXPECT_EQ(Modes()->HighlightedRow(), 4);
    window->ApplyTexts();
    EXPECT_EQ(Modes()->HighlightedRow(), 4);
    link.table[kSlotCurrentMode].value = 5;
    window->TimerStep();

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
    Settings().SetLink(2, 128000);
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
