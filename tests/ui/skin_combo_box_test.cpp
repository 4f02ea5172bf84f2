#include "controls/skin_combo_box.h"

#include <QAbstractItemView>
#include <QWheelEvent>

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

// The entry found becomes the list's own selection too, so the wheel and the keys step from it.
TEST_F(SkinComboBoxTest, SelectByTextIsCaseSensitiveAndMovesTheListsSelection) {
    box.SelectByText(QStringLiteral("off"));
    EXPECT_EQ(box.CurSel(), 0);
    box.SelectByText(QStringLiteral("Off"));
    EXPECT_EQ(box.CurSel(), 2);
    EXPECT_EQ(box.CurText(), QStringLiteral("Off"));
    EXPECT_EQ(box.currentIndex(), 2);
    box.SelectByText(QStringLiteral("OFF"));
    EXPECT_EQ(box.CurSel(), 2);
    EXPECT_EQ(box.currentIndex(), 2);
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

// The owner's selection moves the list's own selection with the face, so that the dropped list,
// the wheel and the arrow keys start from the entry shown.
TEST_F(SkinComboBoxTest, SetSelectionMovesFaceAndListTogetherWithoutNotifying) {
    parent.show();
    box.SetSelection(1);
    box.Face();
    EXPECT_EQ(box.CurSel(), 1);
    EXPECT_EQ(box.CurText(), QStringLiteral("Atk*4"));
    EXPECT_EQ(box.currentIndex(), 1);
    Flush();
    EXPECT_TRUE(parent.messages.empty());

    // One notch down steps from the entry shown to the next and tells the owner.
    QWheelEvent wheel(QPointF(40, 10), box.mapToGlobal(QPointF(40, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &wheel);
    Flush();
    EXPECT_EQ(box.CurSel(), 2);
    EXPECT_EQ(parent.messages, (std::vector<Received>{{16124, 1, 1}}));

    box.SetSelection(7);
    EXPECT_EQ(box.CurSel(), 0);
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST_F(SkinComboBoxTest, DropHeightLimitsTheEntriesShown) {
    parent.show();
    box.clear();
    for (int i = 0; i < 9; ++i) box.addItem(QStringLiteral("%1dB/Oct").arg(6 * (i + 1)));
    const int row = box.view()->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    box.SetDropHeight(box.height() + 3 * row + row / 2);
    EXPECT_EQ(box.DropHeight(), box.height() + 3 * row + row / 2);
    box.showPopup();
    EXPECT_EQ(box.maxVisibleItems(), 3);
    ASSERT_TRUE(box.view()->isVisible());
    // The list drops down below the box, three entries high, and scrolls the rest.
    const QWidget* list = box.view()->window();
    EXPECT_GE(list->geometry().top(), box.mapToGlobal(QPoint(0, box.height())).y() - 1);
    EXPECT_GE(list->height(), 3 * row);
    EXPECT_LT(list->height(), 5 * row);
    box.hidePopup();

    // Wider than the box where the entries need it: they are shown whole.
    box.resize(30, box.height());
    box.showPopup();
    EXPECT_GE(box.view()->viewport()->width(), box.view()->sizeHintForColumn(0));
    box.hidePopup();

    box.SetDropHeight(box.height());  // not even one row fits: one is shown all the same
    box.showPopup();
    EXPECT_EQ(box.maxVisibleItems(), 1);
    box.hidePopup();
}

// The text is fitted into the skin's well: an entry that fits at the well's height is drawn at
// that size with no tooltip; a longer one smaller, then condensed, then shortened, always within
// the well, and the tooltip then gives it whole.
TEST_F(SkinComboBoxTest, ALongEntryIsDrawnWithinTheWellWithItsFullTextInTheTooltip) {
    const QString entries[] = {QStringLiteral("Atk*2"), QStringLiteral("Butterworth"),
                               QStringLiteral("Linkwitz-Riley 48dB/Oct")};
    box.clear();
    for (const QString& text : entries) box.addItem(text);
    const QImage blank = [&] {
        box.addItem(QString());
        box.SetSelection(3);
        const QImage image = box.Face();
        box.removeItem(3);
        return image;
    }();
    // The well's inside, 3..16 high at scale 1, and the text one pixel clear of its sides.
    EXPECT_EQ(box.TextArea(), QRect(QPoint(4, 3), QPoint(63, 16)));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        box.SetSelection(i);
        const QImage face = box.Face();
        QRect ink;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                if (face.pixel(x, y) != blank.pixel(x, y)) ink |= QRect(x, y, 1, 1);
            }
        }
        EXPECT_TRUE(box.TextArea().contains(ink));
        EXPECT_EQ(box.toolTip(), i == 0 ? QString() : entries[i]);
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
