// A change repaints only what the frame draws differently, and a frame built on the last one is
// the frame built from scratch.
#include <gtest/gtest.h>

#include <QPaintEvent>

#include <functional>
#include <string>
#include <vector>

#include "tests/graph/graph_fixture.h"

namespace qv::test {
namespace {

// The regions the graph was asked to paint.
class PaintRegions : public QObject {
  public:
    explicit PaintRegions(QWidget* w) { w->installEventFilter(this); }
    QRegion Take() {
        QRegion taken = painted_;
        painted_ = QRegion();
        return taken;
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted_ |= static_cast<QPaintEvent*>(e)->region();
        return false;
    }

  private:
    QRegion painted_;
};

struct Change {
    std::string what;
    std::function<void()> make;
};

class FramesTest : public GraphTest {
  protected:
    std::vector<Change> Changes() {
        return {
            {"band gain", [&] { graph->SetBandGain(8, 7.5); }},
            {"band frequency", [&] { graph->SetBandFrequency(8, 2500); }},
            {"band Q", [&] { graph->SetBandQ(8, 8.0); }},
            {"low shelf", [&] { graph->SetBandShape(1, 6); }},
            {"another band", [&] { graph->SetBandGain(12, -9); }},
            {"drag",
             [&] {
                 const QPoint from = graph->MarkerCentre(6);
                 Press(graph, from);
                 Move(graph, from + QPoint(-37, -48), Qt::LeftButton);
                 Move(graph, from + QPoint(52, 61), Qt::LeftButton);
                 Release(graph, from + QPoint(52, 61));
             }},
            {"wheel on the selection",
             [&] {
                 QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120),
                                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(graph, &wheel);
             }},
            {"hover label", [&] { Move(graph, graph->MarkerCentre(14)); }},
            {"high-pass code", [&] { graph->SetCrossoverCode(26); }},
            {"high-pass frequency", [&] { graph->SetCrossoverFrequency(0, 180); }},
            {"low-pass",
             [&] {
                 graph->SetCrossoverCode(29);
                 graph->SetCrossoverFrequency(1, 3000);
             }},
            {"bypassed", [&] { graph->SetEqOn(false); }},
            {"graphic mode", [&] { graph->SetGraphicMode(true); }},
            {"band again", [&] { graph->SetBandGain(3, -20); }},
        };
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

// Every pixel a change alters lies in what the graph repaints, and a gain change on one band does
// not repaint the whole graph.
TEST_F(FramesTest, RepaintsCoverEveryChangedPixel) {
    PaintRegions regions(graph);
    Settle();
    regions.Take();
    for (const Change& change : Changes()) {
        const QImage before = graph->ComposedFrame().copy();
        change.make();
        Settle();
        const QRegion painted = regions.Take();
        const QImage after = graph->ComposedFrame();
        int outside = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y) && !painted.contains(QPoint(x, y))) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << change.what;
        if (change.what == "band gain") {
            EXPECT_FALSE(painted.contains(QRect(0, 0, 20, 20))) << "the corner is grid only";
            EXPECT_LT(painted.boundingRect().height(), graph->height()) << change.what;
        }
    }
}

// A frame drawn over the last one is exactly the frame drawn from the grid up.
TEST_F(FramesTest, AFrameBuiltOnTheLastOneIsTheWholeFrame) {
    Frame();
    for (const Change& change : Changes()) {
        change.make();
        const QImage partial = Frame();
        // New colours (the same ones) make the next frame start from the whole grid.
        graph->SetColours(qRgba(255, 0, 255, 200), qRgba(60, 60, 60, 255),
                          qRgba(240, 240, 240, 240));
        const QImage whole = Frame();
        EXPECT_EQ(partial, whole) << change.what;
    }
}

}  // namespace
}  // namespace qv::test
