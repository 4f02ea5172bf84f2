#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <vector>

#include "controls/graph/kel_new_scope.h"
#include "params/value_tables.h"
#include "tests/ui/ui_test_support.h"

namespace qv::test {

// A graph whose plot is 800 × 360 pixels (0 dB at row 130), set up the way an output page sets
// it up: bands at their default frequencies, 0 dB, Q 1.4, peaking; crossovers at 20 Hz and
// (clamped) 20 kHz.
class ScopeTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kId = 6024;
    static constexpr int kWidth = 848;
    static constexpr int kHeight = 388;

    ScopeTest() : scope(new CKel_NewScope(&parent, kId)) {
        parent.resize(kWidth, kHeight);
        scope->setGeometry(0, 0, kWidth, kHeight);
        // Shown before the set-up, as on an output page: the first paint comes before the
        // set-up and must not fail either.
        parent.show();
        scope->grab();
        scope->SetupBands();
        for (int b = 0; b < CKel_NewScope::kBands; ++b) {
            scope->SetBandFrequency(b, kBandDefaultFrequencies[b]);
            scope->SetBandGain(b, 0);
            scope->SetBandQ(b, 1.4);
            scope->SetBandShape(b, 7);
        }
        scope->SetCrossoverFrequency(0, 20);
        scope->SetCrossoverFrequency(1, 20600);
    }

    QImage Frame() { return scope->grab().toImage(); }
    std::vector<Received> Notes(std::uintptr_t wParam, std::intptr_t lParam, int count) const {
        return std::vector<Received>(count, Received{kId, wParam, lParam});
    }
    int Left() const { return scope->PlotRect().left; }
    int Y0() const { return scope->ZeroLine(); }

    Recorder parent;
    CKel_NewScope* scope;  // owned by parent
};

}  // namespace qv::test
