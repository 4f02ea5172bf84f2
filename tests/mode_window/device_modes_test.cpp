// The device mode list: its menu, and what "Load" and "Save" hand to the link thread.
#include "tests/mode_window/mode_window_fixture.h"

namespace qv {
namespace {

using test::ModeWindowFixture;

// Without a link the menu is not offered: the user is told there is no processor.
TEST_F(ModeWindowFixture, WithoutALinkTheDeviceMenuSaysNoDevice) {
    Start(kLinkAsleep);
    Open();
    RightClick(Modes(), 1, QStringLiteral("Load"));
    EXPECT_TRUE(menus.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("No Device!"));
    EXPECT_TRUE(requests.empty());
}

// The menu key counts only while the pointer is over the window: from outside it does nothing,
// not even the "No Device!" notice.
TEST_F(ModeWindowFixture, TheDeviceMenuKeyFromOutsideTheWindowDoesNothing) {
    Start(kLinkAsleep);
    Open();
    const QPoint inList = Modes()->viewport()->mapToGlobal(QPoint(5, 5));
    const QPoint outside = window->frameGeometry().bottomRight() + QPoint(40, 40);
    const struct {
        QContextMenuEvent::Reason reason;
        QPoint pointer;  // the click's place, or where the pointer rests for the menu key
        bool answered;
    } cases[] = {
        {QContextMenuEvent::Keyboard, outside, false},
        {QContextMenuEvent::Mouse, outside, false},
        {QContextMenuEvent::Keyboard, inList, true},
    };
    for (const auto& c : cases) {
        boxes.clear();
        QCursor::setPos(c.pointer);
        QContextMenuEvent event(c.reason, Modes()->viewport()->mapFromGlobal(c.pointer), c.pointer);
        QApplication::sendEvent(Modes()->viewport(), &event);
        test::Flush();
        EXPECT_EQ(BoxTexts(),
                  c.answered ? QStringList{QStringLiteral("No Device!")} : QStringList{})
            << c.reason;
    }
    EXPECT_TRUE(menus.empty());
}

// "Load" recalls the row's mode: slot 160 = 0x600 + mode, marked for writing, then the job.
// "Save" at once after it stores into its own row's mode and leaves the recall's command as it
// was; the row's text is not sent. Both wait, in the order asked, each with its own mode.
TEST_F(ModeWindowFixture, LoadAndSaveSetTheModeCommandThenTheJob) {
    Start(kLinkAsleep);
    Open();
    LinkContext& link = dialog->Link();

    Modes()->LoadMode(3);  // Meet:1
    EXPECT_EQ(link.table[kSlotModeCommand].Value(), 0x604);
    EXPECT_TRUE(link.table[kSlotModeCommand].IsPending());

    Modes()->SaveMode(1);  // User:2
    EXPECT_EQ(link.table[kSlotModeCommand].Value(), 0x604);
    EXPECT_TRUE(link.table[kSlotModeCommand].IsPending());
    EXPECT_EQ(dialog->Engine().QueuedJobs(),
              (std::vector<JobRequest>{JobRequest::RecallMode(4), JobRequest::StoreMode(2)}));

    // The meeting modes cannot be stored into, whatever asks.
    Modes()->SaveMode(3);
    EXPECT_EQ(dialog->Engine().QueuedJobs().size(), 2u);
}

// The menu offers "Save" on the user modes only, and nothing below the rows.
TEST_F(ModeWindowFixture, TheDeviceMenuGreysSaveOnTheMeetingModes) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    Open();
    for (int row = -1; row < DeviceModeList::kRows; ++row) {
        menus.clear();
        RightClick(Modes(), row);
        ASSERT_EQ(menus.size(), 1u) << row;
        EXPECT_EQ(menus[0].entries, (std::vector<QString>{"Load", "Save"}));
        EXPECT_EQ(menus[0].Enabled("Load"), row >= 0) << row;
        EXPECT_EQ(menus[0].Enabled("Save"), row >= 0 && row < 3) << row;
    }
    RightClick(Modes(), 3, QStringLiteral("Load"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].job, DeviceJob::kRecallMode);
    EXPECT_EQ(requests[0].mode, 4);
    EXPECT_EQ(Modes()->currentRow(), 3);

    RightClick(Modes(), 0, QStringLiteral("Save"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].job, DeviceJob::kStoreMode);
    EXPECT_EQ(requests[1].mode, 1);
}

}  // namespace
}  // namespace qv
