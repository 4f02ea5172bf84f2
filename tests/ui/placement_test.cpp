/*
 * Checks the arithmetic that fits controls designed for a 1209 x 704 window into another client
 * size, and the mask that rounds a window's corners. ScaleFor turns the size into factors.
 * ScaledRect and ScaledOriginRect apply those factors, while OffScreen takes none.
 */
#include "platform/ui/placement.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PlacementTest, ScalesFollowTheClientSize) {
    // 2418 / 1209 gives x = 2 and 704 / 704 gives y = 1; the common scale s is the smaller of the
    // two.
    const DesignScale wide = ScaleFor(QSize(2418, 704));
    EXPECT_DOUBLE_EQ(wide.x, 2.0);
    EXPECT_DOUBLE_EQ(wide.y, 1.0);
    EXPECT_DOUBLE_EQ(wide.s, 1.0);
    const DesignScale small = ScaleFor(QSize(604, 352));
    EXPECT_DOUBLE_EQ(small.s, 604.0 / 1209);
}

TEST(PlacementTest, RectanglesScaleWithTruncatedEdges) {
    // the close caption button, 1154..1202 x 0..39
    const DesignRect close{1154, 0, 1202, 39};
    EXPECT_EQ(ScaledRect(close, ScaleFor(QSize(1209, 704))), QRect(1154, 0, 48, 39));
    EXPECT_EQ(ScaledRect(close, ScaleFor(QSize(2418, 704))), QRect(2308, 0, 96, 39));
    // at 0.75: x = trunc(865.5) = 865, right = trunc(865 + 36) = 901, y 0, bottom trunc(29.25)
    EXPECT_EQ(ScaledRect(close, DesignScale{0.75, 0.75, 0.75}), QRect(865, 0, 36, 29));
    // faders: origin by x and y, size by the common scale
    EXPECT_EQ(ScaledOriginRect(750, 70, 170, 33, ScaleFor(QSize(2418, 704))),
              QRect(1500, 70, 170, 33));
    EXPECT_EQ(OffScreen(QRect(327, 70, 75, 30)), QRect(-1000, 70, 75, 30));
    EXPECT_EQ(OffScreen(QRect(930, 70, 170, 33), kFaderOffScreenX), QRect(-2000, 70, 170, 33));
}

TEST(PlacementTest, RoundedRegionCutsTheCornersOnly) {
    QWidget window;
    window.resize(541, 161);
    SetRoundedRegion(&window, 10, 10);
    const QRegion mask = window.mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(540, 160)));
    // The arc may begin at either pixel of the top row, so one of them inside the mask is enough.
    EXPECT_TRUE(mask.contains(QPoint(5, 0)) || mask.contains(QPoint(6, 0)));
    EXPECT_TRUE(mask.contains(QPoint(270, 80)));
    EXPECT_TRUE(mask.contains(QPoint(0, 80)));
}

}  // namespace
}  // namespace qv
