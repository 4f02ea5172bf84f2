/*
 * Feeds mouse, wheel and key events to the graph and checks the state of the point concerned and
 * the notifications its parent has recorded. Points 0 and 1 are the crossovers and point n + 2 is
 * band n; a band notifies with 0 and its index, a crossover with its point number plus 1 and 0.
 * The setters select the point they change but send nothing, which is how the wheel and key tests
 * choose their target. Recorded messages pile up, so looped cases that compare them clear them
 * first.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

#include "controls/graph/graph_geometry.h"
#include "controls/graph/graph_ladders.h"
#include "tests/graph/graph_fixture.h"

namespace qv::test {
namespace {

using InputTest = GraphTest;

// A move with the left button held, which drags what an earlier Press took hold of; Move without a
// button is a hover.
void Drag(QWidget* w, QPoint to) {
    Move(w, to, Qt::LeftButton);
}

// The pointer position is arbitrary, since the step goes to the selected point. Qt counts 120 as
// one notch of a common wheel.
void Wheel(QWidget* w, int delta) {
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A QKeyEvent starts out accepted, so false means that the key was ignored on delivery.
bool Key(QWidget* w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

TEST_F(InputTest, DraggingABandNotifiesOnPressAndEveryMove) {
    const QPoint start = graph->MarkerCentre(5);  // band 3
    Press(graph, start);
    EXPECT_EQ(graph->SelectedPoint(), 5);
    Drag(graph, start + QPoint(40, -30));
    Drag(graph, QPoint(Left() + 300, Y0() - 60));
    // Until the release the marker sits at the pointer's own column, although the frequency is
    // already snapped to the ladder.
    EXPECT_EQ(Marker(5), QPoint(300, -60));
    EXPECT_EQ(graph->Frequency(5), graph::SnapPointFrequency(graph::FrequencyOfX(300, 800)));
    EXPECT_EQ(graph->Gain10(5), 60);
    Release(graph, QPoint(Left() + 300, Y0() - 60));
    EXPECT_EQ(parent.messages, Notes(0, 3, 3));
    EXPECT_EQ(graph->DraggedPoint(), -1);
}

TEST_F(InputTest, DraggedGainReachesThePlotLimitsExactly) {
    struct Case {
        int clientY;
        int gain10;
        int y;
    };
    const graph::GraphRect plot = graph->PlotRect();
    // One row is a tenth of a decibel. The plot runs from row 10 to row 370 around the 0 dB row
    // 130, so plot.top + 1 is 119 rows up, or 11.9 dB. Rows -50 and 1000 lie outside the control
    // and must clamp to +12 and -24 dB.
    for (const Case c :
         {Case{-50, 120, -120}, Case{plot.top, 120, -120}, Case{plot.top + 1, 119, -119},
          Case{Y0(), 0, 0}, Case{plot.bottom, -240, 240}, Case{1000, -240, 240}}) {
        const QPoint start = graph->MarkerCentre(9);
        Press(graph, start);
        Drag(graph, QPoint(start.x(), c.clientY));
        Release(graph, QPoint(start.x(), c.clientY));
        EXPECT_EQ(graph->Gain10(9), c.gain10) << c.clientY;
        EXPECT_EQ(Marker(9).y(), c.y) << c.clientY;
    }
}

TEST_F(InputTest, ShapeZeroKeepsABandAtZeroDecibels) {
    graph->SetBandShape(7, 0);
    const double hz = graph->Frequency(9);
    const QPoint start = graph->MarkerCentre(9);
    Press(graph, start);
    Drag(graph, start + QPoint(30, -90));
    EXPECT_EQ(graph->Gain10(9), 0);
    EXPECT_EQ(Marker(9).y(), 0);
    EXPECT_GT(graph->Frequency(9), hz);  // it still moves sideways
}

TEST_F(InputTest, CrossoversMoveOnlySidewaysWithinTheirLimits) {
    struct Case {
        int point;
        int clientX;
        double hz;
        int x;
        std::uintptr_t wParam;
    };
    // Both stop at the ends of the ladder, 20 Hz and 20 kHz. In this order no press lands on
    // both markers at once.
    const int x20 = graph::XOfFrequency(20, 800);
    ASSERT_GT(x20, 0);  // a little right of the axis' 19 Hz
    for (const Case c : {Case{0, -100, 20, x20, 1}, Case{1, 5000, 20000, 800, 2},
                         Case{1, -100, 20, x20, 2}, Case{0, 5000, 20000, 800, 1}}) {
        parent.messages.clear();
        const QPoint start = graph->MarkerCentre(c.point);
        Press(graph, start);
        Drag(graph, QPoint(c.clientX, 20));
        EXPECT_EQ(graph->Frequency(c.point), c.hz) << c.point << " " << c.clientX;
        EXPECT_EQ(Marker(c.point), QPoint(c.x, 80)) << c.point << " " << c.clientX;
        Release(graph, QPoint(c.clientX, 20));
        // The press and the move notify once each. The first two cases send both as well, though
        // their frequency does not change.
        EXPECT_EQ(parent.messages, Notes(c.wParam, 0, 2));
    }
}

TEST_F(InputTest, GraphicModeMovesBandsOnlyVerticallyAndHasNoHandles) {
    // Selects the band and lifts its marker 60 rows, clear of the neighbours at 0 dB, so the press
    // beside it meets no other marker.
    graph->SetBandGain(5, 6);
    graph->SetGraphicMode(true);
    const double hz = graph->Frequency(7);
    const double q = graph->Q(7);
    const QPoint start = graph->MarkerCentre(7);
    // Where the left handle would be: no handle drag, no Q change, nothing sent.
    const QPoint handle = start - QPoint(graph->HandleDistance(), 0);
    Press(graph, handle);
    Drag(graph, handle - QPoint(60, 0));
    Release(graph, handle - QPoint(60, 0));
    EXPECT_FALSE(graph->IsLeftQHandleDragged());
    EXPECT_EQ(graph->Q(7), q);
    EXPECT_TRUE(parent.messages.empty());

    Press(graph, start);
    Drag(graph, start + QPoint(200, -40));
    Release(graph, start + QPoint(200, -40));
    EXPECT_EQ(graph->Frequency(7), hz);
    EXPECT_EQ(Marker(7).x(), start.x() - Left());
    // From 60 tenths, 40 rows up give 100; the 200 columns sideways are dropped.
    EXPECT_EQ(graph->Gain10(7), 100);
}

TEST_F(InputTest, OverlappingMarkersPickTheLowerIndex) {
    struct Case {
        int lower;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    // Two bands at one place, then the low-pass marker on top of a band.
    graph->SetBandFrequency(9, 1000);
    graph->SetBandFrequency(4, 1000);
    const Case bands{6, 0, 4};
    Press(graph, graph->MarkerCentre(11));
    Release(graph, graph->MarkerCentre(11));
    EXPECT_EQ(graph->SelectedPoint(), bands.lower);
    EXPECT_EQ(parent.messages, Notes(bands.wParam, bands.lParam, 1));

    parent.messages.clear();
    graph->SetCrossoverFrequency(1, 1019);
    graph->SetBandGain(9, -8);  // 80 pixels below 0 dB: the crossover row
    // The press meets both markers only if 1019 Hz and the band's 1000 Hz share a column, so that
    // is checked first. Setting the gain has just selected point 11, so picking point 1 rests on
    // the index, not on the selection.
    ASSERT_EQ(graph->MarkerCentre(1), graph->MarkerCentre(11));
    Press(graph, graph->MarkerCentre(11));
    Release(graph, graph->MarkerCentre(11));
    EXPECT_EQ(graph->SelectedPoint(), 1);
    EXPECT_EQ(parent.messages, Notes(2, 0, 1));
}

TEST_F(InputTest, ReleaseMakesTheMarkerJumpToItsLadderFrequency) {
    // A column between two ladder frequencies.
    int x = 500;
    // Goes right until the column's ladder frequency maps back to another column; where it maps to
    // itself, no jump could be seen.
    while (graph::XOfFrequency(graph::SnapPointFrequency(graph::FrequencyOfX(x, 800)), 800) == x) {
        ++x;
    }
    const QPoint start = graph->MarkerCentre(12);
    Press(graph, start);
    Drag(graph, QPoint(Left() + x, start.y()));
    EXPECT_EQ(Marker(12).x(), x);
    Release(graph, QPoint(Left() + x, start.y()));
    EXPECT_EQ(Marker(12).x(), graph::XOfFrequency(graph->Frequency(12), 800));
    EXPECT_NE(Marker(12).x(), x);
    EXPECT_EQ(parent.messages, Notes(0, 10, 2));  // the release sends nothing
}

TEST_F(InputTest, WheelStepsACrossoverAlongTheLadder) {
    struct Case {
        int point;
        double from;
        int delta;
        double to;
    };
    // Forward steps down in frequency, backward up; the ladder's ends hold (19 Hz is not on it).
    for (const Case c :
         {Case{0, 20.6, 120, 20.0}, Case{0, 20.6, -120, 21.2}, Case{0, 20, 120, 20},
          Case{0, 19, -120, 20.6}, Case{1, 20000, -120, 20000}, Case{1, 1019, 120, 990}}) {
        parent.messages.clear();
        // This also selects the crossover for the wheel. 19 Hz is held to the ladder's 20, so one
        // step up gives 20.6.
        graph->SetCrossoverFrequency(c.point, c.from);
        Wheel(graph, c.delta);
        EXPECT_EQ(graph->Frequency(c.point), c.to) << c.from << " " << c.delta;
        EXPECT_EQ(Marker(c.point).x(), graph::XOfFrequency(c.to, 800));
        // A step that is stopped by the end of the ladder still notifies once.
        EXPECT_EQ(parent.messages, Notes(c.point + 1, 0, 1)) << c.from;
    }
}

TEST_F(InputTest, WheelAndKeysStepABandByATenthOfADecibel) {
    struct Case {
        double from;
        int delta;  // wheel delta, or 0 for a key
        int key;
        int to;
    };
    // Gains are set in decibels and read in tenths: 5.5 is 55, and one step up gives 56. At +12
    // and -24 dB the gain stays where it is, yet the notification still comes.
    for (const Case c : {Case{0, 120, 0, 1}, Case{0, -120, 0, -1}, Case{12, 120, 0, 120},
                         Case{-24, -120, 0, -240}, Case{5.5, 0, Qt::Key_Up, 56},
                         Case{5.5, 0, Qt::Key_Down, 54}, Case{-0.1, 0, Qt::Key_Up, 0}}) {
        parent.messages.clear();
        graph->SetBandGain(2, c.from);
        if (c.delta != 0) {
            Wheel(graph, c.delta);
        } else {
            EXPECT_TRUE(Key(graph, c.key));
        }
        EXPECT_EQ(graph->Gain10(4), c.to) << c.from;
        EXPECT_EQ(Marker(4).y(), graph::YOfGain10(c.to, 360)) << c.from;
        EXPECT_EQ(parent.messages, Notes(0, 2, 1)) << c.from;
    }
    parent.messages.clear();
    EXPECT_FALSE(Key(graph, Qt::Key_Left));
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(InputTest, QHandlesDragTheQAlongTheLadder) {
    graph->SetBandGain(6, 6);  // point 8, away from the other markers
    const QPoint centre = graph->MarkerCentre(8);
    struct Case {
        bool left;
        int farX;   // pointer far outward: lowest Q
        int nearX;  // pointer past the marker: highest Q
    };
    for (const Case c : {Case{true, 0, kWidth - 1}, Case{false, kWidth - 1, 0}}) {
        parent.messages.clear();
        // The first case ends at Q 128, which moves the handles; back at 1.4 both cases start from
        // the same distance.
        graph->SetBandQ(6, 1.4);
        const QPoint handle = centre + QPoint((c.left ? -1 : 1) * graph->HandleDistance(), 0);
        Press(graph, handle);
        EXPECT_EQ(c.left ? graph->IsLeftQHandleDragged() : graph->IsRightQHandleDragged(), true);
        EXPECT_TRUE(parent.messages.empty());
        Drag(graph, QPoint(c.farX, handle.y()));
        EXPECT_EQ(graph->Q(8), 0.4);
        // A pointer beyond the marker holds Q at its top value instead of widening the curve again
        // on the other side.
        Drag(graph, QPoint(c.nearX, handle.y()));
        EXPECT_EQ(graph->Q(8), 128);
        Release(graph, QPoint(c.nearX, handle.y()));
        EXPECT_FALSE(graph->IsLeftQHandleDragged() || graph->IsRightQHandleDragged());
        EXPECT_EQ(graph->Q(8), 128);
        // Each move and the release itself report the new Q; the marker stays put.
        EXPECT_EQ(parent.messages, Notes(0, 6, 3));
        EXPECT_EQ(graph->MarkerCentre(8), centre);
    }
}

TEST_F(InputTest, HoverShowsTheLabelOfTheMarkerUnderThePointer) {
    Move(graph, graph->MarkerCentre(9) + QPoint(5, 5));
    EXPECT_EQ(graph->LabelPoint(), 9);
    // This is an empty part of the plot: leaving a marker does not clear its label.
    Move(graph, QPoint(Left() + 400, Y0() - 100));
    EXPECT_EQ(graph->LabelPoint(), 9);
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(InputTest, HoverRepaintsOnlyWhenTheLabelChanges) {
    PaintCounter counter(graph);
    // Uses up the paints still pending from the set-up, so that the later counts belong to the
    // moves alone.
    counter.PaintsAfterEvents();
    const QPoint centre = graph->MarkerCentre(9);
    Move(graph, centre);
    EXPECT_GT(counter.PaintsAfterEvents(), 0);
    // Moving about on the same marker, or off every marker, shows the same label.
    for (QPoint pos : {centre + QPoint(3, 2), centre - QPoint(4, 4), QPoint(Left() + 400, 20)}) {
        Move(graph, pos);
        EXPECT_EQ(counter.PaintsAfterEvents(), 0) << pos.x();
    }
    Move(graph, graph->MarkerCentre(10));
    EXPECT_EQ(graph->LabelPoint(), 10);
    EXPECT_GT(counter.PaintsAfterEvents(), 0);
}

}  // namespace
}  // namespace qv::test
