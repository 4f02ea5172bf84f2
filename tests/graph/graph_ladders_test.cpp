#include "controls/graph/graph_ladders.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <cmath>

#include "controls/graph/graph_geometry.h"
#include "controls/graph/graph_label.h"
#include "controls/graph/graph_paths.h"

namespace qv::graph {
namespace {

// Every point stands on the band ladder, 20 Hz .. 20 kHz, whatever it is given.
TEST(GraphLadders, FrequencySnappingAndSteppingKeepToTheBandLadder) {
    struct Case {
        double hz;
        double snapped;
    };
    for (const Case c :
         {Case{5, 20}, Case{19, 20}, Case{20, 20}, Case{20.1, 20.6}, Case{31, 31.2}, Case{287, 295},
          Case{10198, 10225}, Case{20000, 20000}, Case{20000.5, 20000}, Case{std::nan(""), 20}}) {
        EXPECT_EQ(SnapPointFrequency(c.hz), c.snapped) << c.hz;
    }
    struct Step {
        double hz;
        int steps;
        double to;
    };
    for (const Step s : {Step{20.6, -1, 20}, Step{20, -1, 20}, Step{19, 1, 20.6},
                         Step{19593, 1, 20000}, Step{20000, 1, 20000}, Step{1000, -2, 961}}) {
        EXPECT_EQ(StepPointFrequency(s.hz, s.steps), s.to) << s.hz << " " << s.steps;
    }
}

TEST(GraphLadders, QSnappingAndHandleDistance) {
    struct Case {
        double q;
        double snapped;
        int distance;  // pixels between marker and handle; only the whole part of Q counts
    };
    for (const Case c : {Case{0.1, 0.4, 124}, Case{0.4, 0.4, 124}, Case{1.41, 1.5, 109},
                         Case{1.9, 1.9, 109}, Case{2.0, 2.0, 97}, Case{128, 128, 25},
                         Case{500, 128, 25}, Case{std::nan(""), 0.4, 124}}) {
        EXPECT_EQ(SnapGraphQ(c.q), c.snapped) << c.q;
        EXPECT_EQ(QHandleDistance(c.snapped), c.distance) << c.q;
    }
    EXPECT_EQ(QHandleDistance(129), 24);  // above the ladder
    EXPECT_EQ(QOfHandleStep(-5), 0.4);
    EXPECT_EQ(QOfHandleStep(101), 128);
    EXPECT_EQ(QOfHandleStep(500), 128);
}

TEST(GraphGeometry, PlotMarginsZeroLineAndAxes) {
    const GraphRect plot = PlotRectOf({0, 0, 848, 388});
    EXPECT_EQ(plot, (GraphRect{30, 10, 830, 370}));
    EXPECT_EQ(ZeroLine(plot), 130);  // a third of the way down
    EXPECT_EQ(XOfFrequency(19, 800), 0);
    EXPECT_EQ(XOfFrequency(20000, 800), 800);
    EXPECT_EQ(XOfFrequency(0, 800), 0);  // no logarithm of zero
    EXPECT_NEAR(FrequencyOfX(400, 800), std::sqrt(19.0 * 20000.0), 1e-9);
    EXPECT_EQ(YOfGain10(120, 360), -120);
    EXPECT_EQ(YOfGain10(-240, 360), 240);
    // 0 dB line of an odd plot height stays on a whole row.
    EXPECT_EQ(ZeroLine(PlotRectOf({0, 0, 100, 129})), 10 + 33);
}

TEST(GraphLabel, Texts) {
    struct Case {
        int point;
        double hz;
        double q;
        int gain10;
        const char* text;
    };
    for (const Case c :
         {Case{0, 19, 0, 0, "F:OFF"}, Case{1, 20000, 0, 0, "F:OFF"}, Case{0, 20, 0, 0, "F:20.0"},
          Case{1, 98.7, 0, 0, "F:98.7"}, Case{0, 150, 0, 0, "F:150"},
          Case{5, 31.2, 1.4, -35, "F:31.2 Q:1.40 G:-3.5"},
          Case{9, 1000, 0.42, 120, "F:1000 Q:0.42 G:12.0"}}) {
        EXPECT_EQ(ValueLabelText(c.point, c.hz, c.q, c.gain10).toStdString(), c.text);
    }
}

TEST(GraphLabel, PlacementKeepsInsideThePlot) {
    const GraphRect plot{30, 10, 830, 370};
    const QSizeF size(100, 14);
    struct Case {
        QPoint marker;
        QRectF box;
    };
    for (const Case& c : {
             // Below the marker, starting at its plot-relative x.
             Case{{300, 0}, {300, 142, 100, 14}},
             // Left of the plot: moved in.
             Case{{10, 0}, {42, 142, 100, 14}},
             // Past the right edge: ends 12 pixels inside it.
             Case{{780, -20}, {718, 122, 100, 14}},
             // Below the plot: above the marker instead.
             Case{{300, 230}, {300, 334, 100, 14}},
         }) {
        EXPECT_EQ(PlaceValueLabel(size, c.marker, plot, 130), c.box) << c.marker.x();
    }
}

TEST(GraphPaths, CurvePointsKeepOnlyChanges) {
    const std::vector<int> curve{0, 0, 0, -1, -1, -3, -3, -3};
    const std::vector<QPointF> points = CurvePoints(curve, 30, 100);
    EXPECT_EQ(points, (std::vector<QPointF>{{30, 100}, {33, 99}, {35, 97}, {37, 97}}));
    EXPECT_TRUE(CurvePoints({}, 30, 100).empty());
    EXPECT_EQ(CurvePoints(std::vector<int>{5}, 30, 100), (std::vector<QPointF>{{30, 105}}));
}

TEST(GraphPaths, ShadedAreas) {
    const GraphRect plot{30, 10, 830, 370};
    const std::vector<QPointF> curve{{30, 200}, {100, 150}, {829, 130}};
    // High-pass: from below the plot up through the curve, ending on the 0 dB line at the right.
    EXPECT_EQ(
        ShadedAreaOf(0, curve, plot, 130).fill,
        (std::vector<QPointF>{
            {30, 740}, {30, 200}, {100, 150}, {829, 130}, {830, 130}, {830, 740}, {30, 740}}));
    // Low-pass: starts on the 0 dB line at the left and drops below the plot after the curve.
    EXPECT_EQ(ShadedAreaOf(1, curve, plot, 130).fill,
              (std::vector<QPointF>{
                  {30, 740}, {30, 130}, {31, 130}, {100, 150}, {829, 130}, {829, 740}, {30, 740}}));
    // Band: between the 0 dB line and the curve; the fill is closed on its first point.
    const ShadedArea band = ShadedAreaOf(5, curve, plot, 130);
    EXPECT_EQ(band.outline.size(), 5u);
    EXPECT_EQ(band.fill.back(), QPointF(30, 130));
    // A crossover curve of two points (a flat filter) is not shaded.
    EXPECT_TRUE(
        ShadedAreaOf(0, std::vector<QPointF>{{30, 130}, {829, 130}}, plot, 130).outline.empty());
}

TEST(GraphPaths, CardinalCurves) {
    const std::vector<QPointF> points{{0, 0}, {10, 10}, {20, 0}};
    // Tension 0: straight segments through the points.
    const QPainterPath straight = CardinalPath(points, 0.0, false);
    EXPECT_EQ(straight.elementCount(), 3);
    EXPECT_EQ(straight.pointAtPercent(0.25), QPointF(5, 5));
    // Tension 0.5 passes through every point and rounds the corner: at the middle point the
    // tangent is horizontal, so the curve rises above the straight line near it.
    const QPainterPath smooth = CardinalPath(points, 0.5, false);
    EXPECT_EQ(smooth.elementCount(), 1 + 2 * 3);
    EXPECT_EQ(smooth.elementAt(3), QPointF(10, 10));
    EXPECT_DOUBLE_EQ(smooth.elementAt(2).x, 10 - 20 * 0.5 / 3);  // control point before (10, 10)
    EXPECT_DOUBLE_EQ(smooth.elementAt(2).y, 10);
    // Closed: one more segment back to the start.
    const QPainterPath closed = CardinalPath(points, 0.5, true);
    EXPECT_GE(closed.elementCount(), 1 + 3 * 3);
    EXPECT_EQ(QPointF(closed.elementAt(closed.elementCount() - 1)), QPointF(0, 0));
    EXPECT_TRUE(CardinalPath({}, 0.5, true).isEmpty());
}

}  // namespace
}  // namespace qv::graph
