// The main page end to end: the main window linked to the virtual processor in this process.
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "tests/main_page/main_page_fixture.h"

namespace qv {
namespace {

using test::WaitUntil;

class LinkedMainPageTest : public test::MainPageFixture {
  protected:
    void SetUp() override {
        MainPageFixture::SetUp();
        StartWindow(kLinkFast);
        ASSERT_TRUE(WaitLinkedWindow());
    }

    const RouteMatrix& Routes() const { return page->Routes(); }
    QString ListText(int list) const {
        const SkinComboBox* box = page->List(list);
        return box->itemText(box->CurSel());
    }
};

TEST_F(LinkedMainPageTest, TheCornerShowsTheProcessorsSettings) {
    // The processor routes input 1 to output 1 and input 2 to output 2.
    ASSERT_TRUE(WaitUntil([&] { return Routes().Word(0) == 1u && Routes().Word(1) == 2u; }));
    EXPECT_EQ(RoutePoints({0, 0}, kPen1), 3);
    EXPECT_EQ(RoutePoints({1, 1}, kPen2), 3);
    EXPECT_EQ(RoutePoints({0, 1}, kPen1), 0);
    EXPECT_TRUE(WaitUntil([&] { return ListText(MainPage::kListPoints) == QStringLiteral("12"); }));
    EXPECT_EQ(ListText(MainPage::kListDepth), QStringLiteral("-12db"));
    EXPECT_EQ(ListText(MainPage::kListShift), QStringLiteral("3.0Hz"));
    EXPECT_EQ(ListText(MainPage::kListSpeed), QStringLiteral("Default"));
}

TEST_F(LinkedMainPageTest, DrawingAndRemovingRoutesChangesTheProcessor) {
    ASSERT_TRUE(WaitUntil([&] { return Routes().Word(0) == 1u; }));
    ASSERT_EQ(sim.Value(13), 0);
    Drag(Routes().InputCentre(0), Routes().OutputCentre(1));
    EXPECT_TRUE(WaitUntil([&] { return sim.Value(13) == 25601; })) << sim.Value(13);

    RightClickAt(QPoint(1160, Routes().OutputCentre(0).y()));  // past output 1
    EXPECT_TRUE(WaitUntil([&] { return sim.Value(11) == 0; })) << sim.Value(11);
    EXPECT_EQ(sim.Value(13), 25601);
    EXPECT_EQ(Routes().Word(0), 2u);
}

TEST_F(LinkedMainPageTest, ValuesChangedInsideTheProcessorAppear) {
    ASSERT_TRUE(WaitUntil([&] { return Routes().Word(1) == 2u; }));
    sim.SetValue(12, 25601);
    sim.SetValue(168, 0x0203);
    // The program asks for them again, as it does for any value it wants fresh.
    window->Link().table[12].readRequest = 1;
    window->Link().table[168].readRequest = 1;
    ASSERT_TRUE(WaitUntil([&] { return Routes().IsRouted({1, 0}); }));
    EXPECT_EQ(RoutePoints({1, 0}, kPen2), 3);
    EXPECT_TRUE(WaitUntil([&] {
        return page->Label(MainPage::kLabelNotchCounts)->Text() ==
               QStringLiteral("Current L:2 R:3");
    }));
}

}  // namespace
}  // namespace qv
