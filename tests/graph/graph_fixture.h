#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <vector>

#include "controls/graph/response_graph.h"
#include "params/value_tables.h"
#include "tests/ui/ui_test_support.h"

namespace qv::test {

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

    Recorder parent;
    ResponseGraph* graph;  // owned by parent
};

}  // namespace qv::test
