#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <cstdint>
#include <tuple>
#include <vector>

#include "controls/graph/response_graph.h"
#include "params/value_tables.h"
#include "tests/ui/ui_test_support.h"

namespace qv::test {

// Counts the frames a widget paints.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    // Runs the event loop for a while; returns the paints it delivered.
    int PaintsAfterEvents() {
        paints_ = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 10);
        return paints_;
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints_;
        return false;
    }

  private:
    int paints_ = 0;
};

// A graph whose plot is 800 × 360 pixels (0 dB at row 130), set up the way an output page sets
// it up: bands at their default frequencies, 0 dB, Q 1.4, peaking; crossovers at 20 Hz and
// (clamped) 20 kHz.
class GraphTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kId = 6024;
    static constexpr int kWidth = 848;
    static constexpr int kHeight = 388;

    GraphTest() : graph(new ResponseGraph(&parent, kId)) {
        parent.resize(kWidth, kHeight);
        graph->setGeometry(0, 0, kWidth, kHeight);
        // Shown before the set-up, as on an output page: the first paint comes before the
        // set-up and must not fail either.
        parent.show();
        graph->grab();
        graph->SetupBands();
        for (int b = 0; b < ResponseGraph::kBands; ++b) {
            graph->SetBandFrequency(b, kBandDefaultFrequencies[b]);
            graph->SetBandGain(b, 0);
            graph->SetBandQ(b, 1.4);
            graph->SetBandShape(b, 7);
        }
        graph->SetCrossoverFrequency(0, 20);
        graph->SetCrossoverFrequency(1, 20600);
    }

    QImage Frame() { return graph->grab().toImage(); }
    std::vector<Received> Notes(std::uintptr_t wParam, std::intptr_t lParam, int count) const {
        return std::vector<Received>(count, Received{kId, wParam, lParam});
    }
    int Left() const { return graph->PlotRect().left; }
    int Y0() const { return graph->ZeroLine(); }
    // Where point p's marker sits: x from the plot's left edge, y from the 0 dB line.
    QPoint Marker(int p) const { return graph->MarkerCentre(p) - QPoint(Left(), Y0()); }
    // Every point's frequency, Q, tenths of a decibel and shape, to compare whole states.
    std::vector<std::tuple<double, double, int, int>> PointValues() const {
        std::vector<std::tuple<double, double, int, int>> values;
        for (int p = 0; p < ResponseGraph::kPoints; ++p) {
            values.emplace_back(graph->Frequency(p), graph->Q(p), graph->Gain10(p),
                                graph->Shape(p));
        }
        return values;
    }

    Recorder parent;
    ResponseGraph* graph;  // owned by parent
};

}  // namespace qv::test
