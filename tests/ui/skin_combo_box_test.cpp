#include "controls/skin_combo_box.h"

#include <QAbstractItemView>

#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

using test::Flush;
using test::Received;
using test::Recorder;

class SkinComboBoxTest : public ::testing::Test {
  protected:
    SkinComboBoxTest() : box(&parent, 16124) {
        parent.resize(400, 200);
        box.setGeometry(10, 10, 80, 20);
        box.addItems({QStringLiteral("Atk*2"), QStringLiteral("Atk*4"), QStringLiteral("Off")});
        box.Setup(nullptr);
        box.SetTag(1);
    }
    Recorder parent;
    SkinComboBox box;
};

TEST_F(SkinComboBoxTest, StyleFourAtScaleTwoSizesTextBoxAndFonts) {
    box.resize(160, 40);
    box.Face();
    EXPECT_DOUBLE_EQ(box.Scale(), 2.0);
    EXPECT_EQ(box.ListFont().pixelSize(), 28);
    EXPECT_EQ(box.FaceFont().pixelSize(), 33);
    EXPECT_EQ(box.TextBox(), QRect(QPoint(4, 0), QPoint(131, 39)));
    EXPECT_EQ(box.font().pixelSize(), 28);  // the list gets the list font
}

TEST_F(SkinComboBoxTest, SelectByTextIsCaseSensitive) {
    box.SelectByText(QStringLiteral("off"));
    EXPECT_EQ(box.CurSel(), 0);
    box.SelectByText(QStringLiteral("Off"));
    EXPECT_EQ(box.CurSel(), 2);
    EXPECT_EQ(box.CurText(), QStringLiteral("Off"));
    box.SelectByText(QStringLiteral("OFF"));
    EXPECT_EQ(box.CurSel(), 2);
}

TEST_F(SkinComboBoxTest, SetCurSelChangesTheFaceOnlyAndFallsBackToTheFirstItem) {
    box.SetCurSel(1);
    box.Face();
    EXPECT_EQ(box.CurText(), QStringLiteral("Atk*4"));
    EXPECT_EQ(box.currentIndex(), 0);     // the list's own selection stays
    for (const int index : {3, 4, -1}) {  // one past the end is out of range too
        box.SetCurSel(index);
        box.Face();
        EXPECT_EQ(box.CurSel(), 0) << index;
        EXPECT_EQ(box.CurText(), QStringLiteral("Atk*2")) << index;
    }
}

TEST_F(SkinComboBoxTest, ABoxWithoutItemsDrawsAnEmptyFace) {
    box.clear();
    box.SetCurSel(2);
    EXPECT_FALSE(box.Face().isNull());
    EXPECT_TRUE(box.CurText().isEmpty());
}

TEST_F(SkinComboBoxTest, AUserPickIsPostedWithTheTag) {
    emit box.activated(2);
    Flush();
    EXPECT_EQ(parent.messages, (std::vector<Received>{{16124, 1, 1}}));
    EXPECT_EQ(box.CurSel(), 2);
    EXPECT_EQ(box.CurText(), QStringLiteral("Off"));
}

TEST_F(SkinComboBoxTest, FocusSelectsTheSecondFrame) {
    const QImage normal = box.Face();
    box.SetFocusFace(true);
    const QImage focused = box.Face();
    // the arrow part right of the text box: yellow normally, blue with the focus
    const QColor a = normal.pixelColor(73, 9);
    const QColor b = focused.pixelColor(73, 9);
    EXPECT_GT(a.red(), a.blue());
    EXPECT_GT(b.blue(), b.red());
}

TEST_F(SkinComboBoxTest, ADisabledBoxDoesNotOpenAndKeepsItsFace) {
    parent.show();
    const QImage before = box.Face();
    box.setEnabled(false);
    EXPECT_FALSE(box.Opens());
    box.showPopup();
    test::Press(&box, QPoint(40, 10));
    EXPECT_FALSE(box.view()->isVisible());
    EXPECT_EQ(box.Face(), before);
    box.setEnabled(true);
    box.showPopup();
    EXPECT_TRUE(box.view()->isVisible());
    box.hidePopup();
}

}  // namespace
}  // namespace qv
