/*
 * Checks what the graph paints by grabbing it into an image and testing single pixels against
 * loose colour classes. The tests change state through setters or members, call Frame() and look
 * at positions derived from the marker points, the curve rows and the plot rectangle. Curve rows
 * and marker points count from the plot's left edge and the 0 dB line, negative upwards, so Left()
 * and Y0() must be added before a pixel is read; MarkerCentre() already gives widget coordinates.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "controls/graph/scope_geometry.h"
#include "controls/graph/scope_grid.h"
#include "controls/mem_dc.h"
#include "tests/scope/scope_fixture.h"

namespace qv::test {
namespace {

using DrawingTest = ScopeTest;

bool IsCurveColour(QColor c) {
    return c.red() > 150 && c.blue() > 150 && c.green() < 100;
}
// A neutral grey from 36 to 79. IsBlack() ends at 9, so a pixel between the two ranges satisfies
// neither check.
bool IsShade(QColor c) {
    return c.red() > 35 && c.red() < 80 && c.red() == c.green() && c.green() == c.blue();
}
bool IsBlack(QColor c) {
    return c.red() < 10 && c.green() < 10 && c.blue() < 10;
}
bool IsHandleIdle(QColor c) {
    return c.red() > 180 && c.green() > 180 && c.blue() < 80;
}

// Raises one band to +12 dB so that the curve has a peak well clear of the 0 dB line. Points 0 and
// 1 are the crossovers, which makes band 8 point 10.
class DrawingPeakTest : public ScopeTest {
  protected:
    DrawingPeakTest() {
        scope->SetBandGain(kBand, 12);  // 715 Hz, point 10
        peak = scope->m_ptMarker[kBand + 2].x();
    }
    // The first column from `offset` away from the peak on that lies on no vertical grid line
    // and under no marker.
    int ColumnNear(int offset) const {
        // The search only moves right and has no upper bound, so an offset too far right would
        // give a column outside the plot.
        for (int c = peak + offset;; ++c) {
            bool covered = false;
            for (const scope::GridLine& g : scope::kGridLines) {
                covered = covered || scope::XOfFrequency(g.frequency, 800) == c;
            }
            for (const QPoint& m : scope->m_ptMarker) {
                // A marker cell is 24 pixels wide and centred two pixels left of its point, so it
                // spans about -14 to +10; this range adds two pixels on each side.
                covered = covered || (c >= m.x() - 16 && c <= m.x() + 12);
            }
            if (!covered) return c;
        }
    }
    // The sum curve's rows start m_nPoints entries into the array, one entry per plot column.
    int SumAt(int column) const { return scope->m_nCurve[scope->m_nPoints + column]; }

    static constexpr int kBand = 8;
    int peak = 0;
};

TEST_F(DrawingPeakTest, SumCurveRunsThroughItsRows) {
    // The plot has 10 rows per dB, so +12 dB belongs at row -120; one row of slack is allowed.
    EXPECT_GE(SumAt(peak), -120);
    EXPECT_LE(SumAt(peak), -119);
    const QImage frame = Frame();
    for (int offset : {-150, -60, -25, 25, 60, 150, 300}) {
        const int c = ColumnNear(offset);
        const int row = Y0() + SumAt(c);
        // The line may show on the computed row or the one above it. The pixel eight rows up must
        // be free, which rules out a column simply filled with the curve colour.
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
    const int highPassX = scope::XOfFrequency(2000, 800) + 3;
    const Case cases[] = {
        // A band: between its curve and the 0 dB line, not above the curve.
        {"band",
         [&] { scope->SetBandQ(kBand, 1.4); },
         {Left() + c, Y0() - 40},
         {Left() + c, Y0() + SumAt(c) - 10}},
        // A high-pass filter: below its curve, not above it.
        {"high-pass",
         [&] {
             scope->SetCrossoverCode(20);
             scope->SetCrossoverFrequency(0, 200);
         },
         {Left() + highPassX, Y0() + 50},
         {Left() + highPassX, Y0() - 50}},
        // A crossover that is off draws no area at all.
        {"off",
         [&] {
             scope->SetCrossoverCode(64);
             scope->SetCrossoverFrequency(0, 200);
         },
         {-1, -1},
         {Left() + highPassX, Y0() + 50}},
    };
    // The cases share one graph and run in order, so each starts from the state the previous one
    // left.
    for (const Case& k : cases) {
        k.select();
        const QImage frame = Frame();
        // The "off" case has no inside pixel, marked by x = -1. Its outside pixel is the very one
        // that the high-pass case requires to be shaded.
        if (k.inside.x() >= 0) {
            EXPECT_TRUE(IsShade(frame.pixelColor(k.inside))) << k.what;
        }
        EXPECT_TRUE(IsBlack(frame.pixelColor(k.outside))) << k.what;
    }
}

TEST_F(DrawingPeakTest, QHandlesOnlyBesideASelectedBandOutsideGraphicMode) {
    const QPoint centre = scope->MarkerCentre(kBand + 2);
    const QPoint offset(scope->HandleDistance(), 0);
    EXPECT_EQ(scope->HandleDistance(), 109);  // Q 1.4
    QImage frame = Frame();
    EXPECT_TRUE(IsHandleIdle(frame.pixelColor(centre - offset)));
    EXPECT_TRUE(IsHandleIdle(frame.pixelColor(centre + offset)));

    scope->SetGraphicMode(true);
    frame = Frame();
    EXPECT_FALSE(IsHandleIdle(frame.pixelColor(centre - offset)));
    // Graphic mode must be off again here, or it would hide the handles by itself and the last
    // check would prove nothing about the selection.
    scope->SetGraphicMode(false);
    scope->SetCrossoverFrequency(0, 100);  // selects the high-pass point
    frame = Frame();
    EXPECT_FALSE(IsHandleIdle(frame.pixelColor(centre - offset)));
}

TEST_F(DrawingTest, MarkersInTheirRowColours) {
    scope->SetCrossoverFrequency(0, 1000);
    scope->SetBandFrequency(0, 100);
    scope->SetBandGain(0, -12);
    const QImage frame = Frame();
    // The ring of radius 10 around the cell's centre, two pixels left of the marker's point.
    const QPoint ring(-2 - 10, 0);
    const QColor crossover = frame.pixelColor(scope->MarkerCentre(0) + ring);
    const QColor band = frame.pixelColor(scope->MarkerCentre(2) + ring);
    EXPECT_GT(crossover.red(), 150);
    EXPECT_LT(crossover.green(), 60);
    // Bands have red and green nearly equal, while crossovers are red with hardly any green.
    EXPECT_GT(band.green(), 120);
    EXPECT_NEAR(band.red(), band.green(), 10);
}

TEST_F(DrawingTest, BypassPictureOnlyWhileEqualiserIsOff) {
    // Counts bright pixels in a 448 by 64 strip near the bottom of the plot. All three channels
    // must exceed 100, so the magenta curve and the yellow handles do not add to the count.
    auto brightInBypassArea = [&] {
        const QImage frame = Frame();
        const scope::ScopeRect plot = scope->PlotRect();
        int bright = 0;
        for (int y = plot.bottom - 70; y < plot.bottom - 6; ++y) {
            for (int x = plot.Width() / 2 - 64; x < plot.Width() / 2 + 384; ++x) {
                const QColor c = frame.pixelColor(x, y);
                if (c.red() > 100 && c.green() > 100 && c.blue() > 100) ++bright;
            }
        }
        return bright;
    };
    EXPECT_EQ(brightInBypassArea(), 0);
    // The member is set directly, without asking for a repaint; that is enough because Frame()
    // renders the widget anew.
    scope->m_bEqOn = false;
    EXPECT_GT(brightInBypassArea(), 1000);
}

TEST_F(DrawingTest, DrawIntoPlacesTheFrameAtTheControl) {
    scope->move(20, 30);
    scope->SetBandGain(4, 9);
    CMemDcClass dc(QRect(0, 0, kWidth + 40, kHeight + 60));
    scope->DrawInto(dc);
    const QImage& frame = scope->BackBuffer();
    // Opposite corners and one marker show that the frame arrives unscaled and uncropped at (20,
    // 30). The pixel at (10, 10) lies outside the control and must keep the background.
    for (QPoint p : {QPoint(0, 0), scope->MarkerCentre(6), QPoint(kWidth - 1, kHeight - 1)}) {
        EXPECT_EQ(dc.m_image.pixel(p + QPoint(20, 30)), frame.pixel(p)) << p.x();
    }
    EXPECT_EQ(dc.m_image.pixelColor(10, 10), QColor(240, 240, 240));
}

TEST_F(DrawingTest, GridAndSpritesAreDrawnOncePerSize) {
    // Copying a QImage shares its pixel buffer. Holding this copy keeps the old buffer alive, so a
    // redrawn layer would have to sit at another address, and the pointer comparison below can
    // tell. constBits() is needed because bits() would detach the image.
    const QImage grid = scope->m_pGridLayer;
    scope->SetBandGain(3, 5);
    Frame();
    EXPECT_EQ(scope->m_pGridLayer.constBits(), grid.constBits());  // not drawn again
    EXPECT_EQ(scope->m_pMarkerSheet.size(), QSize(24, 24 * 17));
    EXPECT_EQ(scope->m_pHandleSheet.size(), QSize(96, 96));
    EXPECT_EQ(scope->m_pBypassImage.size(), QSize(512, 64));
}

}  // namespace
}  // namespace qv::test
