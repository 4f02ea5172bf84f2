// The routing matrix's geometry on its own.
#include <gtest/gtest.h>

#include "pages/route_matrix.h"

namespace qv {
namespace {

TEST(RouteMatrix, DotsAndCentresFollowTheScale) {
    RouteMatrix matrix;
    EXPECT_EQ(matrix.InputCentre(0), QPoint(966, 563));
    EXPECT_EQ(matrix.OutputCentre(1), QPoint(1110, 634));
    EXPECT_EQ(matrix.InputAt(QPoint(961, 558)), 0);
    EXPECT_EQ(matrix.InputAt(QPoint(971, 639)), 1);
    EXPECT_FALSE(matrix.InputAt(QPoint(972, 563)));  // right edge excluded
    EXPECT_EQ(matrix.OutputAt(QPoint(1110, 563)), 0);
    EXPECT_FALSE(matrix.OutputAt(QPoint(966, 563)));

    matrix.Place({0.5, 2.0, 0.5});
    EXPECT_EQ(matrix.InputDot(0), QRect(QPoint(480, 1116), QPoint(484, 1137)));
    EXPECT_EQ(matrix.OutputAt(QPoint(555, 1260)), 1);
}

TEST(RouteMatrix, OnlyDrawnLinesAreFoundAndTheFirstWins) {
    RouteMatrix matrix;
    EXPECT_FALSE(matrix.LineNear(QPoint(1000, 563)));  // nothing routed
    matrix.SetRouted({0, 1}, true);
    EXPECT_EQ(matrix.Word(0), 2u);
    // Two pixels below the unset line 1 -> 1 and on the set line 1 -> 2.
    EXPECT_EQ(matrix.LineNear(QPoint(970, 565)), (Route{0, 1}));
    // Within three pixels, over and under, and beyond either end.
    const int y = 563 + (1200 - 966) * 71 / 144;
    EXPECT_EQ(matrix.LineNear(QPoint(1200, y + 3)), (Route{0, 1}));
    EXPECT_EQ(matrix.LineNear(QPoint(900, 528)), (Route{0, 1}));  // the line: y 530.5
    EXPECT_FALSE(matrix.LineNear(QPoint(1200, y + 5)));

    matrix.SetRouted({0, 0}, true);
    matrix.SetRouted({1, 0}, true);
    EXPECT_EQ(matrix.LineNear(QPoint(967, 564)), (Route{0, 0}));  // 1 -> 1 is tested first
    matrix.SetRouted({0, 0}, false);
    matrix.SetRouted({0, 1}, false);
    EXPECT_EQ(matrix.Word(0), 0u);
    EXPECT_EQ(matrix.LineNear(QPoint(1038, 599)), (Route{1, 0}));
}

// A window shrunk until the dots share one column: the lines stand upright and are found by
// their column, without dividing by zero.
TEST(RouteMatrix, DotsInOneColumnStillFindTheirLine) {
    RouteMatrix matrix;
    matrix.Place({0.0009, 1.0, 0.0009});
    ASSERT_EQ(matrix.InputCentre(0).x(), matrix.OutputCentre(1).x());
    matrix.SetRouted({0, 1}, true);
    EXPECT_EQ(matrix.LineNear(matrix.InputCentre(0) + QPoint(2, 40)), (Route{0, 1}));
    EXPECT_FALSE(matrix.LineNear(matrix.InputCentre(0) + QPoint(5, 40)));
}

}  // namespace
}  // namespace qv
