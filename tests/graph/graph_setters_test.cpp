/*
 * Each test calls the graph's setters as an owner would, then reads back stored values, marker
 * positions, curves, selection or repaints. Setters take band numbers and getters take point
 * numbers: points 0 and 1 are the high-pass and low-pass crossovers, and band b is point b + 2.
 * Responses() holds a row of pixel offsets per point, and Curves() holds two rows, the selected
 * point's curve followed by the sum of all points. The expected positions assume the fixture's
 * plot of 800 by 360 pixels until a test resizes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "controls/graph/graph_geometry.h"
#include "tests/graph/graph_fixture.h"

namespace qv::test {
namespace {

using SetterTest = GraphTest;

// The comparison is exact, so a filter that is merely almost flat fails; an empty row passes.
bool AllZero(std::span<const double> row) {
    return std::all_of(row.begin(), row.end(), [](double v) { return v == 0.0; });
}

// Rows lie one after another, one per point: with 800 columns, point 10 starts at element 8000.
// The result is a view, not a copy.
std::span<const double> RowOf(const ResponseGraph& s, int k) {
    return s.Responses().subspan(k * s.Columns(), s.Columns());
}

TEST_F(SetterTest, BandFrequencyIsClampedSnappedAndPlaced) {
    struct Case {
        int band;
        double hz;
        int point;
        double stored;
    };
    // Snapping goes up to the next ladder entry, so 31 becomes 31.2 and 10198 becomes 10225;
    // values beyond the ends clamp to 20 or 20000.
    for (const Case c : {Case{3, 31, 5, 31.2}, Case{3, 5, 5, 20}, Case{3, 30000, 5, 20000},
                         Case{14, 10198, 16, 10225},
                         // A band below 0 is taken as band 0.
                         Case{-4, 500, 2, 502}}) {
        graph->SetBandFrequency(c.band, c.hz);
        EXPECT_EQ(graph->Frequency(c.point), c.stored) << c.hz;
        // The marker must follow the snapped frequency, not the requested one.
        EXPECT_EQ(Marker(c.point).x(), graph::XOfFrequency(c.stored, 800)) << c.hz;
        EXPECT_EQ(graph->SelectedPoint(), c.point);
        EXPECT_EQ(graph->LabelPoint(), c.point);
    }
}

TEST_F(SetterTest, BandGainQAndShapeAreClampedAndSnapped) {
    // Gain is kept in tenths of a dB and limited to -24..+12 dB, so 20 is stored as 120. Marker y
    // grows downwards from the 0 dB line, which makes a boost negative.
    graph->SetBandGain(0, 20);
    EXPECT_EQ(graph->Gain10(2), 120);
    EXPECT_EQ(Marker(2).y(), -120);
    graph->SetBandGain(0, -30);
    EXPECT_EQ(graph->Gain10(2), -240);
    EXPECT_EQ(Marker(2).y(), 240);
    graph->SetBandGain(1, -0.7);
    EXPECT_EQ(graph->Gain10(3), -7);

    struct QCase {
        double q;
        double stored;
    };
    // 1.41 goes up to 1.5 although 1.4 is nearer and is itself an entry.
    for (const QCase c : {QCase{0.1, 0.4}, QCase{1.41, 1.5}, QCase{1.4, 1.4}, QCase{500, 128}}) {
        graph->SetBandQ(2, c.q);
        EXPECT_EQ(graph->Q(4), c.stored) << c.q;
    }
    // The fraction is dropped, not rounded: 5.9 selects shape 5.
    graph->SetBandShape(4, 5.9);
    EXPECT_EQ(graph->Shape(6), 5);
    EXPECT_EQ(graph->SelectedPoint(), 6);
}

TEST_F(SetterTest, BandsOutsideTheFifteenChangeNothing) {
    // The selection is part of the snapshot because a setter that accepts its band also selects
    // that band's point.
    const auto before = std::make_tuple(PointValues(), graph->SelectedPoint());
    graph->SetBandShape(15, 5);
    graph->SetBandQ(-1, 3);
    graph->SetBandGain(99, 6);
    graph->SetBandFrequency(15, 1000);
    EXPECT_EQ(std::make_tuple(PointValues(), graph->SelectedPoint()), before);
}

// A crossover takes the ladder entry its edit shows, so the two never disagree.
TEST_F(SetterTest, CrossoverFrequencyIsSnappedToTheLadderLikeABand) {
    struct Case {
        int k;
        double hz;
        double stored;
    };
    for (const Case c : {Case{0, 5, 20}, Case{0, 19, 20}, Case{0, 31, 31.2}, Case{1, 20600, 20000},
                         Case{1, 1000, 1019}, Case{1, 1234.5, 1254}}) {
        graph->SetCrossoverFrequency(c.k, c.hz);
        EXPECT_EQ(graph->Frequency(c.k), c.stored) << c.hz;
        EXPECT_EQ(graph->SelectedPoint(), c.k);
    }
}

TEST_F(SetterTest, CrossoverCodesGoToTheirFilterOrNowhere) {
    graph->SetCrossoverFrequency(0, 200);
    graph->SetCrossoverFrequency(1, 2000);
    graph->SetBandGain(5, 3);  // selects band 5
    // None of these codes may change either filter or move the selection away from point 7, which
    // is band 5.
    for (int code : {7, 32, 33, 39, 70, -2}) {
        graph->SetCrossoverCode(code);
        EXPECT_EQ(graph->HighPassCode(), 8) << code;
        EXPECT_EQ(graph->LowPassCode(), 9) << code;
        EXPECT_EQ(graph->SelectedPoint(), 7) << code;
    }
    graph->SetCrossoverCode(20);
    EXPECT_EQ(graph->HighPassCode(), 20);
    EXPECT_EQ(graph->SelectedPoint(), 0);
    EXPECT_FALSE(AllZero(RowOf(*graph, 0)));
    // "OFF" flattens the high-pass curve at once.
    graph->SetCrossoverCode(64);
    EXPECT_EQ(graph->HighPassCode(), 64);
    EXPECT_TRUE(AllZero(RowOf(*graph, 0)));
    graph->SetCrossoverCode(41);
    EXPECT_EQ(graph->LowPassCode(), 41);
    EXPECT_EQ(graph->SelectedPoint(), 1);
}

TEST_F(SetterTest, SelectingRecomputesOwnCurveAndSumAndNeverNotifies) {
    graph->SetBandGain(8, 12);  // 1095 Hz
    graph->SetBandGain(2, -6);
    const int w = graph->Columns();
    for (int k : {4, 10}) {
        // Setting Q selects point k, so the first row of Curves() now belongs to k.
        graph->SetBandQ(k - 2, 2.0);
        const std::span<const double> row = RowOf(*graph, k);
        for (int i = 0; i < w; i += 37) {
            // The cast truncates towards zero: a response of -5.9 is drawn at -5.
            EXPECT_EQ(graph->Curves()[i], static_cast<int>(row[i])) << i;
            double sum = 0;
            for (int r = 0; r < ResponseGraph::kPoints; ++r) sum += RowOf(*graph, r)[i];
            // The sum is truncated once, after adding: two rows of -0.6 give -1, whereas
            // truncating each row first would give 0.
            EXPECT_EQ(graph->Curves()[w + i], static_cast<int>(sum)) << i;
        }
    }
    // A +12 dB peak on a 360-pixel plot stands 120 pixels above the 0 dB line.
    const int peak = Marker(10).x();
    EXPECT_NEAR(RowOf(*graph, 10)[peak], -120.0, 1e-3);
    Flush();
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(SetterTest, EqualiserOnIsKeptAsSet) {
    EXPECT_TRUE(graph->IsEqOn());
    graph->SetEqOn(false);
    EXPECT_FALSE(graph->IsEqOn());
    graph->SetEqOn(true);
    EXPECT_TRUE(graph->IsEqOn());
}

TEST_F(SetterTest, GraphicModeHidesHandles) {
    graph->SetGraphicMode(true);
    EXPECT_TRUE(graph->IsGraphicMode());
    EXPECT_FALSE(graph->AreQHandlesShown());
    graph->SetGraphicMode(false);
    EXPECT_TRUE(graph->AreQHandlesShown());
}

// Owners set state and forget the repaint: every setter schedules one itself.
TEST_F(SetterTest, OwnerSettersScheduleAPaint) {
    PaintCounter counter(graph);
    // Uses up paints that are already due, so the first setter cannot pass on one of them.
    counter.PaintsAfterEvents();
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"equaliser off", [&] { graph->SetEqOn(false); }},
        {"scale", [&] { graph->SetScale(0.5); }},
        {"colours", [&] { graph->SetColours(qRgb(0, 255, 0), qRgb(0, 0, 200), qRgb(9, 9, 9)); }},
        {"graphic mode", [&] { graph->SetGraphicMode(true); }},
        {"band gain", [&] { graph->SetBandGain(3, 4); }},
        {"crossover code", [&] { graph->SetCrossoverCode(20); }},
    };
    // Events run after each setter because Qt merges pending updates into one paint, which would
    // hide a setter that schedules none.
    for (const auto& [what, set] : setters) {
        set();
        EXPECT_GT(counter.PaintsAfterEvents(), 0) << what;
    }
}

TEST_F(SetterTest, ResizeKeepsValuesAndScalesMarkers) {
    graph->SetBandGain(3, 6);
    graph->SetBandFrequency(3, 1000);
    graph->SetCrossoverFrequency(0, 149);
    const auto values = PointValues();
    graph->SetScale(0.5);
    // The margins take 48 pixels of width and 28 of height, so they are left out of the doubling
    // and halving.
    graph->resize(2 * kWidth - 48, (kHeight - 28) / 2 + 28);  // plot 1600 × 180

    EXPECT_EQ(graph->Columns(), 1600);
    EXPECT_EQ(PointValues(), values);  // frequencies, gains, Q and shapes alike
    // 6 dB is 60 pixels on a plot 360 high, hence 30 at half the height.
    EXPECT_EQ(Marker(5), QPoint(graph::XOfFrequency(1019, 1600), -30));
    EXPECT_EQ(Marker(0), QPoint(graph::XOfFrequency(149, 1600), 40));
    EXPECT_EQ(Marker(1).y(), 40);
    EXPECT_EQ(graph->Curves().size(), 3200u);
    EXPECT_EQ(graph->Responses().size(), 17u * 1600);
}

TEST_F(SetterTest, TinyClientHasNoColumnsAndStillPaints) {
    // Smaller than the margins in both directions, so no plot area is left; setters and painting
    // must cope with zero columns.
    graph->resize(40, 20);
    EXPECT_EQ(graph->Columns(), 0);
    graph->SetBandGain(0, 6);
    EXPECT_FALSE(Frame().isNull());
}

}  // namespace
}  // namespace qv::test
