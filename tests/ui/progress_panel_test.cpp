/*
 * Checks the progress panel from its static arithmetic and text formatting up to the composed
 * picture and the live window. Most picture tests set a total, texts and a progress, then sample
 * one row of the trough to see how far the fill reaches. Calls made from another thread are
 * queued, so their effect may be read only after the thread has been joined and the posted events
 * delivered.
 */
#include "controls/progress_panel.h"

#include <QCloseEvent>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

TEST(ProgressPanelDrawing, FillGrowsFromTheRoundedEndOverTheTrough) {
    struct Case {
        int done, total, fill;
    };
    // The fill runs from 27 to 516 pixels, so 137 of 275 gives 27 + 489 * 137 / 275 = 270.6, cut
    // to 270. A total of zero or less gives the minimum 27 instead of a division.
    for (const auto& c : {Case{0, 275, 27}, Case{275, 275, 516}, Case{137, 275, 270},
                          Case{0, 0, 27}, Case{5, 0, 27}, Case{5, -3, 27}}) {
        EXPECT_EQ(ProgressPanel::FillWidth(c.done, c.total), c.fill) << c.done << "/" << c.total;
    }
}

TEST(ProgressPanelDrawing, MainLineCarriesThePercentage) {
    const QString format = QStringLiteral("Read Device Data:%5.0f %%");
    EXPECT_EQ(ProgressPanel::MainLine(format, 0, 275), QStringLiteral("Read Device Data:    0 %"));
    EXPECT_EQ(ProgressPanel::MainLine(format, 275, 275),
              QStringLiteral("Read Device Data:  100 %"));
    // A total of 0 counts as 0 percent, whatever the progress is.
    EXPECT_EQ(ProgressPanel::MainLine(format, 9, 0), QStringLiteral("Read Device Data:    0 %"));
    EXPECT_EQ(ProgressPanel::MainLine(QStringLiteral("读取:%5.0f %%"), 55, 275),
              QStringLiteral("读取:   20 %"));
    EXPECT_TRUE(ProgressPanel::MainLine(QString(), 3, 10).isEmpty());
}

class ProgressPanelTest : public ::testing::Test {
  protected:
    // The panel receives a pointer to owner, so owner must stay declared first: members are built
    // in that order and destroyed in reverse.
    ProgressPanelTest() : panel(&owner) { owner.setGeometry(100, 50, 1209, 704); }
    QWidget owner;
    ProgressPanel panel;
};

// Blue-ish trough pixel at x (the filled skin is blue there, the empty one dark).
bool Filled(const ProgressPanel& p, int x) {
    const QColor c = p.Picture().pixelColor(x, 62);
    return c.blue() > 150 && c.blue() > c.red() + 60;
}

TEST_F(ProgressPanelTest, PictureShowsTheFillAndTheText) {
    panel.SetTotal(275);
    panel.SetTexts(QString(), QString());
    panel.SetProgress(0);
    // At progress 0 the fill is 27 pixels wide, so x 20 lies inside it and x 40 beyond it.
    EXPECT_TRUE(Filled(panel, 20));
    EXPECT_FALSE(Filled(panel, 40));
    const QImage troughOnly = panel.Picture();
    panel.SetProgress(275);
    EXPECT_TRUE(Filled(panel, 500));
    panel.SetProgress(137);
    EXPECT_TRUE(Filled(panel, 260));
    EXPECT_FALSE(Filled(panel, 280));
    // a text in red below the trough
    panel.SetTexts(QStringLiteral("Update Scene Data:%5.0f %%"), QString());
    panel.SetProgress(0);
    // Both pictures have progress 0 and only rows 90 to 160 are compared, so the difference can
    // come only from the text.
    EXPECT_NE(panel.Picture().copy(0, 90, 541, 71), troughOnly.copy(0, 90, 541, 71));
}

TEST_F(ProgressPanelTest, PanelIsTranslucentRoundedAndCentredOnItsOwner) {
    EXPECT_NEAR(panel.windowOpacity(), 220.0 / 255.0, 0.01);
    EXPECT_EQ(panel.size(), QSize(541, 161));
    panel.SetTotal(10);
    panel.move(0, 0);      // dragged away...
    panel.SetProgress(1);  // ...the next update puts it back
    const QRect frame = owner.frameGeometry();
    // With an owner frame at 100, 50 of 1209 x 704 this is 868 / 2 = 434 and 643 / 2 = 321.
    EXPECT_EQ(panel.pos(), QPoint((frame.left() + frame.left() + frame.width() - 541) / 2,
                                  (frame.top() + frame.top() + frame.height() - 161) / 2));
    panel.show();
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(panel.mask().contains(QPoint(270, 80)));
    panel.hide();
}

TEST_F(ProgressPanelTest, UpdatesFromAnotherThreadAreCarriedOutOnTheUiThread) {
    std::thread link([&] {
        panel.ShowProgress(275, QStringLiteral("%5.0f %%"));
        for (int i = 0; i <= 275; i += 25) panel.SetProgress(i);
        panel.SetProgress(275);
    });
    link.join();
    // The hidden flag already changes in the calling thread, whereas the total waits for the UI
    // thread.
    EXPECT_FALSE(panel.IsHidden());
    EXPECT_EQ(panel.Total(), 0);  // nothing has touched the panel off its thread
    test::Flush();
    EXPECT_EQ(panel.Total(), 275);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(Filled(panel, 500));
    // The join ends the thread before Flush, so the request to hide is already queued when the
    // events are delivered.
    std::thread([&] { panel.HideProgress(); }).join();
    test::Flush();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.IsHidden());
}

TEST_F(ProgressPanelTest, ClosingClearsTheTextsAndEmptiesTheTrough) {
    panel.ShowProgress(100, QStringLiteral("%5.0f %%"));
    panel.SetTexts(QStringLiteral("%5.0f %%"), QStringLiteral("line two"));
    panel.SetProgress(100);
    panel.close();
    EXPECT_TRUE(panel.Format().isEmpty());
    EXPECT_TRUE(panel.Line2().isEmpty());
    EXPECT_FALSE(Filled(panel, 500));
    EXPECT_FALSE(panel.isVisible());
}

}  // namespace
}  // namespace qv
