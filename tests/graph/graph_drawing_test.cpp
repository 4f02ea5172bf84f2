/*
 * Sets up a response graph through its setters, grabs the frame it draws and probes single pixels
 * against loose colour classes, which leave room for blending. The peak fixture raises one band
 * and finds plot columns clear of vertical grid lines and markers. Such columns and the curve
 * values count from the plot's left edge and the 0 dB line, so Left() and Y0() are added before a
 * pixel is read. The band and crossover setters also select their point, which the shading and
 * handle tests rely on.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "controls/back_buffer.h"
#include "controls/graph/graph_geometry.h"
#include "controls/graph/graph_grid.h"
#include "tests/graph/graph_fixture.h"

namespace qv::test {
namespace {

using DrawingTest = GraphTest;

// Magenta at alpha 200 over black comes out near 200, so 150 leaves room for antialiased edges.
bool IsCurveColour(QColor c) {
    return c.red() > 150 && c.blue() > 150 && c.green() < 100;
}
// White at alpha 50 over black gives about 50 per channel. A grid line of grey 60 would pass too,
// so probes must lie off the lines.
bool IsShade(QColor c) {
    return c.red() > 35 && c.red() < 80 && c.red() == c.green() && c.green() == c.blue();
}
bool IsBlack(QColor c) {
    return c.red() < 10 && c.green() < 10 && c.blue() < 10;
}
bool IsHandleIdle(QColor c) {
    return c.red() > 180 && c.green() > 180 && c.blue() < 80;
}

class DrawingPeakTest : public GraphTest {
  protected:
    DrawingPeakTest() {
        graph->SetBandGain(kBand, 12);  // 715 Hz, point 10
        peak = Marker(kBand + 2).x();
    }
    // The first column from `offset` away from the peak on that lies on no vertical grid line
    // and under no marker.
    int ColumnNear(int offset) const {
        // The search only moves right, so from a negative offset it can end nearer the peak. It
        // has no right-hand limit: the offset must leave a free column inside the plot.
        for (int c = peak + offset;; ++c) {
            bool covered = false;
            for (const graph::GridLine& g : graph::kGridLines) {
                covered = covered || graph::XOfFrequency(g.frequency, 800) == c;
            }
            for (int p = 0; p < ResponseGraph::kPoints; ++p) {
                const QPoint m = Marker(p);
                // A marker cell is 24 wide and centred two pixels left of its point, about x - 14
                // to x + 10; the range adds two columns on either side.
                covered = covered || (c >= m.x() - 16 && c <= m.x() + 12);
            }
            if (!covered) return c;
        }
    }
    // The sum curve is the second run of Columns() values; each is a row offset from the 0 dB
    // line, negative above it.
    int SumAt(int column) const { return graph->Curves()[graph->Columns() + column]; }

    static constexpr int kBand = 8;
    int peak = 0;
};

TEST_F(DrawingPeakTest, SumCurveRunsThroughItsRows) {
    EXPECT_GE(SumAt(peak), -120);
    EXPECT_LE(SumAt(peak), -119);
    const QImage frame = Frame();
    for (int offset : {-150, -60, -25, 25, 60, 150, 300}) {
        const int c = ColumnNear(offset);
        const int row = Y0() + SumAt(c);
        const bool onCurve = IsCurveColour(frame.pixelColor(Left() + c, row)) ||
                             IsCurveColour(frame.pixelColor(Left() + c, row - 1));
        EXPECT_TRUE(onCurve) << offset;
        EXPECT_FALSE(IsCurveColour(frame.pixelColor(Left() + c, row - 8))) << offset;
    }
    // Far from the peak (and the high-pass corner) the curve lies on the 0 dB line.
    const int flat = ColumnNear(770 - peak);  // ~15 kHz
    EXPECT_EQ(SumAt(flat), 0);
    EXPECT_TRUE(IsCurveColour(frame.pixelColor(Left() + flat, Y0() - 1)));
}

TEST_F(DrawingPeakTest, SelectedPointIsShaded) {
    const int c = ColumnNear(25);
    struct Case {
        const char* what;
        std::function<void()> select;
        QPoint inside;   // a pixel that must be shaded
        QPoint outside;  // a pixel that must stay black
    };
    // 2 kHz is well above the 200 Hz corner set below, so the filter's own curve is near 0 dB here
    // and its area starts close to the line.
    const int highPassX = graph::XOfFrequency(2000, 800) + 3;
    // The pixels are worked out here, before any select runs. The band case stays valid because it
    // sets Q 1.4, which the band already has, so SumAt(c) does not change.
    const Case cases[] = {
        // A band: between its curve and the 0 dB line, not above the curve.
        {"band",
         [&] { graph->SetBandQ(kBand, 1.4); },
         {Left() + c, Y0() - 40},
         {Left() + c, Y0() + SumAt(c) - 10}},
        // A high-pass filter: below its curve, not above it.
        {"high-pass",
         [&] {
             graph->SetCrossoverCode(20);
             graph->SetCrossoverFrequency(0, 200);
         },
         {Left() + highPassX, Y0() + 50},
         {Left() + highPassX, Y0() - 50}},
        // A crossover that is off draws no area at all.
        {"off",
         [&] {
             graph->SetCrossoverCode(64);
             graph->SetCrossoverFrequency(0, 200);
         },
         {-1, -1},
         {Left() + highPassX, Y0() + 50}},
    };
    for (const Case& k : cases) {
        k.select();
        const QImage frame = Frame();
        // A negative x marks a case with no pixel to check for shade.
        if (k.inside.x() >= 0) {
            EXPECT_TRUE(IsShade(frame.pixelColor(k.inside))) << k.what;
        }
        EXPECT_TRUE(IsBlack(frame.pixelColor(k.outside))) << k.what;
    }
}

TEST_F(DrawingPeakTest, QHandlesOnlyBesideASelectedBandOutsideGraphicMode) {
    const QPoint centre = graph->MarkerCentre(kBand + 2);
    const QPoint offset(graph->HandleDistance(), 0);
    EXPECT_EQ(graph->HandleDistance(), 109);  // Q 1.4
    QImage frame = Frame();
    EXPECT_TRUE(IsHandleIdle(frame.pixelColor(centre - offset)));
    EXPECT_TRUE(IsHandleIdle(frame.pixelColor(centre + offset)));

    graph->SetGraphicMode(true);
    frame = Frame();
    EXPECT_FALSE(IsHandleIdle(frame.pixelColor(centre - offset)));
    // Graphic mode goes off first, so that the missing handle below is due to the selection alone.
    graph->SetGraphicMode(false);
    graph->SetCrossoverFrequency(0, 100);  // selects the high-pass point
    frame = Frame();
    EXPECT_FALSE(IsHandleIdle(frame.pixelColor(centre - offset)));
}

TEST_F(DrawingPeakTest, NewColoursRedrawTheGridAndTheCurve) {
    Frame();  // the grid layer is drawn in the old colours
    graph->SetColours(qRgb(0, 255, 0), qRgb(0, 0, 200), qRgb(240, 240, 240));
    const QImage frame = Frame();
    const int flat = ColumnNear(770 - peak);
    EXPECT_EQ(frame.pixel(Left() + flat, Y0() - 1), qRgb(0, 255, 0));
    const int gridRow = graph::GainLineRow(graph->PlotRect(), 1);
    EXPECT_EQ(frame.pixel(Left() + flat, gridRow), qRgb(0, 0, 200));
}

TEST_F(DrawingTest, MarkersInTheirRowColours) {
    // Moves the two markers apart, the band 120 rows below the 0 dB line, so that neither covers
    // the other's ring.
    graph->SetCrossoverFrequency(0, 1000);
    graph->SetBandFrequency(0, 100);
    graph->SetBandGain(0, -12);
    const QImage frame = Frame();
    // The ring of radius 10 around the cell's centre, two pixels left of the marker's point.
    const QPoint ring(-2 - 10, 0);
    const QColor crossover = frame.pixelColor(graph->MarkerCentre(0) + ring);
    const QColor band = frame.pixelColor(graph->MarkerCentre(2) + ring);
    EXPECT_GT(crossover.red(), 150);
    EXPECT_LT(crossover.green(), 60);
    EXPECT_GT(band.green(), 120);
    EXPECT_NEAR(band.red(), band.green(), 10);
}

TEST_F(DrawingTest, BypassPictureOnlyWhileEqualiserIsOff) {
    auto brightInBypassArea = [&] {
        const QImage frame = Frame();
        const graph::GraphRect plot = graph->PlotRect();
        int bright = 0;
        // These are rows 300 to 363, below the markers at 0 dB (row 130) and on the crossover row
        // (210), so no marker adds bright pixels.
        for (int y = plot.bottom - 70; y < plot.bottom - 6; ++y) {
            for (int x = plot.Width() / 2 - 64; x < plot.Width() / 2 + 384; ++x) {
                const QColor c = frame.pixelColor(x, y);
                if (c.red() > 100 && c.green() > 100 && c.blue() > 100) ++bright;
            }
        }
        return bright;
    };
    EXPECT_EQ(brightInBypassArea(), 0);
    graph->SetEqOn(false);
    EXPECT_GT(brightInBypassArea(), 1000);
}

TEST_F(DrawingTest, DrawIntoPlacesTheFrameAtTheControl) {
    graph->move(20, 30);
    graph->SetBandGain(4, 9);
    BackBuffer dc(QRect(0, 0, kWidth + 40, kHeight + 60));
    graph->DrawInto(dc);
    const QImage& frame = graph->ComposedFrame();
    for (QPoint p : {QPoint(0, 0), graph->MarkerCentre(6), QPoint(kWidth - 1, kHeight - 1)}) {
        EXPECT_EQ(dc.Image().pixel(p + QPoint(20, 30)), frame.pixel(p)) << p.x();
    }
    // This pixel lies above and to the left of the control at (20, 30), so it must keep the
    // buffer's own fill.
    EXPECT_EQ(dc.Image().pixelColor(10, 10), QColor(240, 240, 240));
}

TEST_F(DrawingTest, GridAndSpritesAreDrawnOncePerSize) {
    // The copy shares its pixels with the layer and keeps them alive. Drawing into the layer again
    // would detach it, and a new image could not reuse the address, so equal pointers below prove
    // that nothing was redrawn.
    const QImage grid = graph->GridLayer();
    graph->SetBandGain(3, 5);
    Frame();
    EXPECT_EQ(graph->GridLayer().constBits(), grid.constBits());  // not drawn again
    EXPECT_EQ(graph->MarkerSheet().size(), QSize(24, 24 * 17));
    EXPECT_EQ(graph->HandleSheet().size(), QSize(96, 96));
    EXPECT_EQ(graph->BypassImage().size(), QSize(512, 64));
}

}  // namespace
}  // namespace qv::test
