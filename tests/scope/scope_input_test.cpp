/*
 * Drives the graph with synthetic mouse, wheel and key events and checks the selected point, the
 * stored frequency, gain and Q, and the messages the parent records. Point numbers are band
 * numbers plus 2, since points 0 and 1 are the two crossovers. A band reports wParam 0 with its
 * band number in lParam; the crossovers report wParam 1 or 2 with lParam 0. The setters send no
 * messages, so the recorded ones come from input alone, and Notes() builds the expected run of
 * equal messages.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

#include "controls/graph/scope_geometry.h"
#include "controls/graph/scope_ladders.h"
#include "tests/scope/scope_fixture.h"

namespace qv::test {
namespace {

using InputTest = ScopeTest;

// A move with the left button held; a plain Move() stands for hovering.
void Drag(QWidget* w, QPoint to) {
    Move(w, to, Qt::LeftButton);
}

// Sends the event straight to the widget, so its handler has run by the time this returns. The
// position is fixed, because the wheel acts on the selected point and not on what lies under the
// pointer.
void Wheel(QWidget* w, int delta) {
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// Counts the frames a widget paints.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    // Runs the event loop for a while; returns the paints it delivered.
    int PaintsAfterEvents() {
        // Repaint requests are posted and merged by Qt, so the loop runs for 100 ms to let them
        // arrive before the count is read.
        paints_ = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 10);
        return paints_;
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints_;
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }

  private:
    int paints_ = 0;
};

// Returns whether the key was used. A widget that does not handle a key ignores it, which clears
// the accepted flag.
bool Key(QWidget* w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

TEST_F(InputTest, DraggingABandNotifiesOnPressAndEveryMove) {
    const QPoint start = scope->MarkerCentre(5);  // band 3
    Press(scope, start);
    EXPECT_EQ(scope->m_nSelected, 5);
    Drag(scope, start + QPoint(40, -30));
    Drag(scope, QPoint(Left() + 300, Y0() - 60));
    // 60 rows above the 0 dB line at 10 rows per dB is +6 dB, stored in tenths as 60. The
    // frequency is already snapped to the ladder while the marker still sits at the pointer's
    // column.
    EXPECT_EQ(scope->m_ptMarker[5], QPoint(300, -60));
    EXPECT_EQ(scope->m_dFreq[5], scope::SnapGraphFrequency(scope::FrequencyOfX(300, 800)));
    EXPECT_EQ(scope->m_nGain10[5], 60);
    Release(scope, QPoint(Left() + 300, Y0() - 60));
    // One message for the press and one for each of the two moves; the release adds none.
    EXPECT_EQ(parent.messages, Notes(0, 3, 3));
    EXPECT_EQ(scope->m_nDragPoint, 0);
}

TEST_F(InputTest, DraggedGainReachesThePlotLimitsExactly) {
    struct Case {
        int clientY;
        int gain10;
        int y;
    };
    const scope::ScopeRect plot = scope->PlotRect();
    // One row is a tenth of a decibel: the top row gives +12.0 dB and the next one down +11.9 dB.
    // Pointers above or below the plot are held at +12 and -24 dB.
    for (const Case c :
         {Case{-50, 120, -120}, Case{plot.top, 120, -120}, Case{plot.top + 1, 119, -119},
          Case{Y0(), 0, 0}, Case{plot.bottom, -240, 240}, Case{1000, -240, 240}}) {
        // Each case leaves the marker somewhere else, so its position is read again before the
        // press.
        const QPoint start = scope->MarkerCentre(9);
        Press(scope, start);
        Drag(scope, QPoint(start.x(), c.clientY));
        Release(scope, QPoint(start.x(), c.clientY));
        EXPECT_EQ(scope->m_nGain10[9], c.gain10) << c.clientY;
        EXPECT_EQ(scope->m_ptMarker[9].y(), c.y) << c.clientY;
    }
}

TEST_F(InputTest, ShapeZeroKeepsABandAtZeroDecibels) {
    scope->SetBandShape(7, 0);
    const double hz = scope->m_dFreq[9];
    const QPoint start = scope->MarkerCentre(9);
    Press(scope, start);
    // Without the shape rule, 90 rows up would give +9 dB.
    Drag(scope, start + QPoint(30, -90));
    EXPECT_EQ(scope->m_nGain10[9], 0);
    EXPECT_EQ(scope->m_ptMarker[9].y(), 0);
    EXPECT_GT(scope->m_dFreq[9], hz);  // it still moves sideways
}

TEST_F(InputTest, CrossoversMoveOnlySidewaysWithinTheirLimits) {
    struct Case {
        int point;
        int clientX;
        double hz;
        int x;
        std::uintptr_t wParam;
    };
    // In this order no press lands on both markers at once.
    for (const Case c : {Case{0, -100, 19, 0, 1}, Case{1, 5000, 20000, 800, 2},
                         Case{1, -100, 19, 0, 2}, Case{0, 5000, 20000, 800, 1}}) {
        parent.messages.clear();
        const QPoint start = scope->MarkerCentre(c.point);
        Press(scope, start);
        Drag(scope, QPoint(c.clientX, 20));
        EXPECT_EQ(scope->m_dFreq[c.point], c.hz) << c.point << " " << c.clientX;
        // The pointer's row of 20 has no effect: crossover markers stay 80 rows below the 0 dB
        // line.
        EXPECT_EQ(scope->m_ptMarker[c.point], QPoint(c.x, 80)) << c.point << " " << c.clientX;
        Release(scope, QPoint(c.clientX, 20));
        EXPECT_EQ(parent.messages, Notes(c.wParam, 0, 2));
    }
}

TEST_F(InputTest, GraphicModeMovesBandsOnlyVerticallyAndHasNoHandles) {
    scope->SetBandGain(5, 6);
    scope->SetGraphicMode(true);
    const double hz = scope->m_dFreq[7];
    const double q = scope->m_dQ[7];
    const QPoint start = scope->MarkerCentre(7);
    // Where the left handle would be: no handle drag, no Q change, nothing sent.
    const QPoint handle = start - QPoint(scope->HandleDistance(), 0);
    // The press is on empty plot area once the handles are gone, so neither it nor the drag may
    // change or report anything.
    Press(scope, handle);
    Drag(scope, handle - QPoint(60, 0));
    Release(scope, handle - QPoint(60, 0));
    EXPECT_FALSE(scope->m_bQDragLeft);
    EXPECT_EQ(scope->m_dQ[7], q);
    EXPECT_TRUE(parent.messages.empty());

    Press(scope, start);
    Drag(scope, start + QPoint(200, -40));
    Release(scope, start + QPoint(200, -40));
    EXPECT_EQ(scope->m_dFreq[7], hz);
    EXPECT_EQ(scope->m_ptMarker[7].x(), start.x() - Left());
    // The band starts at +6 dB, or 60, and 40 rows up add 40 tenths. The 200 columns sideways are
    // ignored.
    EXPECT_EQ(scope->m_nGain10[7], 100);
}

TEST_F(InputTest, OverlappingMarkersPickTheLowerIndex) {
    struct Case {
        int lower;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    // Two bands at one place, then the low-pass marker on top of a band.
    scope->SetBandFrequency(9, 1000);
    scope->SetBandFrequency(4, 1000);
    const Case bands{6, 0, 4};
    // Bands 9 and 4 are points 11 and 6 at the same spot. The press aims at point 11, but point 6
    // answers and reports band 4.
    Press(scope, scope->MarkerCentre(11));
    Release(scope, scope->MarkerCentre(11));
    EXPECT_EQ(scope->m_nSelected, bands.lower);
    EXPECT_EQ(parent.messages, Notes(bands.wParam, bands.lParam, 1));

    parent.messages.clear();
    scope->SetCrossoverFrequency(1, 1019);
    scope->SetBandGain(9, -8);  // 80 pixels below 0 dB: the crossover row
    // The markers must coincide exactly, otherwise the press below would not test which one wins.
    ASSERT_EQ(scope->MarkerCentre(1), scope->MarkerCentre(11));
    Press(scope, scope->MarkerCentre(11));
    Release(scope, scope->MarkerCentre(11));
    EXPECT_EQ(scope->m_nSelected, 1);
    EXPECT_EQ(parent.messages, Notes(2, 0, 1));
}

TEST_F(InputTest, ReleaseMakesTheMarkerJumpToItsLadderFrequency) {
    // A column between two ladder frequencies.
    int x = 500;
    // Searches for a column whose snapped frequency maps back to a different column. On any other
    // column the jump at release would be invisible.
    while (scope::XOfFrequency(scope::SnapGraphFrequency(scope::FrequencyOfX(x, 800)), 800) == x) {
        ++x;
    }
    const QPoint start = scope->MarkerCentre(12);
    Press(scope, start);
    Drag(scope, QPoint(Left() + x, start.y()));
    // During the drag the marker follows the pointer; only the release puts it on the column of
    // its snapped frequency.
    EXPECT_EQ(scope->m_ptMarker[12].x(), x);
    Release(scope, QPoint(Left() + x, start.y()));
    EXPECT_EQ(scope->m_ptMarker[12].x(), scope::XOfFrequency(scope->m_dFreq[12], 800));
    EXPECT_NE(scope->m_ptMarker[12].x(), x);
    EXPECT_EQ(parent.messages, Notes(0, 10, 2));  // the release sends nothing
}

TEST_F(InputTest, WheelStepsACrossoverAlongTheLadder) {
    struct Case {
        int point;
        double from;
        int delta;
        double to;
    };
    // Forward steps down in frequency, backward up; the filter limits do not apply.
    for (const Case c :
         {Case{0, 20.6, 120, 20.0}, Case{0, 20.6, -120, 21.2}, Case{0, 19, 120, 19},
          Case{0, 19, -120, 20}, Case{1, 20000, -120, 20000}, Case{1, 1019, 120, 990}}) {
        parent.messages.clear();
        scope->SetCrossoverFrequency(c.point, c.from);
        // The setter above has selected the crossover, and the wheel moves the selected point by
        // one ladder entry: from 20.6 Hz to 20.0 forward or 21.2 backward.
        Wheel(scope, c.delta);
        EXPECT_EQ(scope->m_dFreq[c.point], c.to) << c.from << " " << c.delta;
        EXPECT_EQ(scope->m_ptMarker[c.point].x(), scope::XOfFrequency(c.to, 800));
        // A message is sent even at the ends of the ladder, where a step from 19 or 20000 Hz
        // outwards leaves the value unchanged.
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
    // Gains are set in decibels and checked in tenths: 5.5 dB is 55, so Up gives 56 and Down 54.
    // Unlike with a crossover, a forward wheel step raises the value. At +12 and -24 dB the gain
    // stays put, yet one message still goes out.
    for (const Case c : {Case{0, 120, 0, 1}, Case{0, -120, 0, -1}, Case{12, 120, 0, 120},
                         Case{-24, -120, 0, -240}, Case{5.5, 0, Qt::Key_Up, 56},
                         Case{5.5, 0, Qt::Key_Down, 54}, Case{-0.1, 0, Qt::Key_Up, 0}}) {
        parent.messages.clear();
        scope->SetBandGain(2, c.from);
        if (c.delta != 0) {
            Wheel(scope, c.delta);
        } else {
            EXPECT_TRUE(Key(scope, c.key));
        }
        EXPECT_EQ(scope->m_nGain10[4], c.to) << c.from;
        EXPECT_EQ(scope->m_ptMarker[4].y(), scope::YOfGain10(c.to, 360)) << c.from;
        EXPECT_EQ(parent.messages, Notes(0, 2, 1)) << c.from;
    }
    parent.messages.clear();
    // A key the graph has no use for is left unaccepted and reports nothing.
    EXPECT_FALSE(Key(scope, Qt::Key_Left));
    EXPECT_TRUE(parent.messages.empty());
}

// Pulling a handle away from the marker lowers Q, and pushing it towards or past the marker raises
// it. The far ends of the widget reach the limits, 0.4 and 128, and both sides must mirror each
// other.
TEST_F(InputTest, QHandlesDragTheQAlongTheLadder) {
    scope->SetBandGain(6, 6);  // point 8, away from the other markers
    const QPoint centre = scope->MarkerCentre(8);
    struct Case {
        bool left;
        int farX;   // pointer far outward: lowest Q
        int nearX;  // pointer past the marker: highest Q
    };
    for (const Case c : {Case{true, 0, kWidth - 1}, Case{false, kWidth - 1, 0}}) {
        parent.messages.clear();
        // The previous round ended with Q at 128, so the start value is restored before the
        // handle's position is worked out.
        scope->SetBandQ(6, 1.4);
        const QPoint handle = centre + QPoint((c.left ? -1 : 1) * scope->HandleDistance(), 0);
        Press(scope, handle);
        EXPECT_EQ(c.left ? scope->m_bQDragLeft : scope->m_bQDragRight, true);
        // Unlike a press on a marker, grabbing a handle sends nothing by itself.
        EXPECT_TRUE(parent.messages.empty());
        Drag(scope, QPoint(c.farX, handle.y()));
        EXPECT_EQ(scope->m_dQ[8], 0.4);
        Drag(scope, QPoint(c.nearX, handle.y()));
        EXPECT_EQ(scope->m_dQ[8], 128);
        Release(scope, QPoint(c.nearX, handle.y()));
        EXPECT_FALSE(scope->m_bQDragLeft || scope->m_bQDragRight);
        EXPECT_EQ(scope->m_dQ[8], 128);
        // Each move and the release itself report the new Q; the marker stays put.
        EXPECT_EQ(parent.messages, Notes(0, 6, 3));
        EXPECT_EQ(scope->MarkerCentre(8), centre);
    }
}

TEST_F(InputTest, HoverShowsTheLabelOfTheMarkerUnderThePointer) {
    Move(scope, scope->MarkerCentre(9) + QPoint(5, 5));
    EXPECT_EQ(scope->m_nLabelPoint, 9);
    // Leaving the marker for empty plot area does not clear the label; the last one stays until
    // another marker is reached.
    Move(scope, QPoint(Left() + 400, Y0() - 100));
    EXPECT_EQ(scope->m_nLabelPoint, 9);
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(InputTest, HoverRepaintsOnlyWhenTheLabelChanges) {
    PaintCounter counter(scope);
    // Uses up the paints still pending from the set-up, so that the counts below belong to the
    // moves alone.
    counter.PaintsAfterEvents();
    const QPoint centre = scope->MarkerCentre(9);
    Move(scope, centre);
    EXPECT_GT(counter.PaintsAfterEvents(), 0);
    // Moving about on the same marker, or off every marker, shows the same label.
    for (QPoint pos : {centre + QPoint(3, 2), centre - QPoint(4, 4), QPoint(Left() + 400, 20)}) {
        Move(scope, pos);
        // The last position is off every marker, but the label for point 9 is kept, so there is
        // nothing new to paint.
        EXPECT_EQ(counter.PaintsAfterEvents(), 0) << pos.x();
    }
    // Reaching the neighbouring marker changes the label and must cause a repaint, which shows
    // that the zero counts above were not due to a graph that had stopped painting.
    Move(scope, scope->MarkerCentre(10));
    EXPECT_EQ(scope->m_nLabelPoint, 10);
    EXPECT_GT(counter.PaintsAfterEvents(), 0);
}

}  // namespace
}  // namespace qv::test
