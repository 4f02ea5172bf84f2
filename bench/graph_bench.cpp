// What one drag event costs the response graph: the mouse move (recomputing the dragged band's
// curve and the sum, and notifying the owner) and the composition of the next frame, at the
// graph's size on an output page of a 1209 × 704 window and of a window twice that size.
//
//   QT_QPA_PLATFORM=offscreen qv_bench_graph [events]

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/back_buffer.h"
#include "controls/graph/response_graph.h"
#include "params/value_tables.h"
#include "platform/ui/fonts.h"

namespace {

using Clock = std::chrono::steady_clock;

// The graph's place on an output page in the 1209 × 704 design space.
constexpr int kGraphLeft = 10;
constexpr int kGraphTop = 276;
constexpr int kGraphWidth = 853;
constexpr int kGraphHeight = 305;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double median;
    double p99;
};

Figures Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    return {at(0.5), at(0.99)};
}

void SendMove(QWidget* w, QPoint pos) {
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void SendButton(QWidget* w, QEvent::Type type, QPoint pos) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Run(int scale, int events) {
    QWidget window;
    window.resize(1209 * scale, 704 * scale);
    auto* graph = new qv::ResponseGraph(&window, 6024);
    graph->setGeometry(kGraphLeft * scale, kGraphTop * scale, kGraphWidth * scale,
                       kGraphHeight * scale);
    window.show();
    QApplication::processEvents();
    graph->SetScale(scale);
    graph->SetupBands();
    for (int b = 0; b < qv::ResponseGraph::kBands; ++b) {
        graph->SetBandFrequency(b, qv::kBandDefaultFrequencies[b]);
        graph->SetBandGain(b, (b % 5) - 2);
        graph->SetBandQ(b, 1.4);
        graph->SetBandShape(b, b == 14 ? 5 : 7);
    }
    graph->SetCrossoverCode(26);  // the costliest crossover: 48 dB/Oct, four sections
    graph->SetCrossoverFrequency(0, 40);
    graph->SetCrossoverCode(27);
    graph->SetCrossoverFrequency(1, 16000);
    qv::BackBuffer frame(QRect(0, 0, window.width(), window.height()));
    graph->DrawInto(frame);  // the first frame recomputes every point

    // Drag band 8 back and forth across the plot, up and down its gain range.
    const QPoint start = graph->MarkerCentre(10);
    SendButton(graph, QEvent::MouseButtonPress, start);
    const qv::graph::GraphRect plot = graph->PlotRect();
    std::vector<double> move, compose, total;
    for (int i = 0; i < events; ++i) {
        const double t = i / 50.0;
        const QPoint pos(
            plot.left + static_cast<int>((0.5 + 0.45 * std::sin(t)) * plot.Width()),
            plot.top + static_cast<int>((0.5 + 0.45 * std::cos(1.3 * t)) * plot.Height()));
        const Clock::time_point t0 = Clock::now();
        SendMove(graph, pos);
        const Clock::time_point t1 = Clock::now();
        graph->DrawInto(frame);
        const Clock::time_point t2 = Clock::now();
        move.push_back(Ms(t1 - t0));
        compose.push_back(Ms(t2 - t1));
        total.push_back(Ms(t2 - t0));
    }
    SendButton(graph, QEvent::MouseButtonRelease, start);

    const Figures m = Summarise(move);
    const Figures c = Summarise(compose);
    const Figures a = Summarise(total);
    std::printf("window %4d x %4d, graph %4d x %3d (plot %d columns), %d drag events\n",
                window.width(), window.height(), graph->width(), graph->height(), graph->Columns(),
                events);
    std::printf("  move (curve + sum + notify)  median %7.3f ms   p99 %7.3f ms\n", m.median, m.p99);
    std::printf("  frame composition            median %7.3f ms   p99 %7.3f ms\n", c.median, c.p99);
    std::printf(
        "  per drag event               median %7.3f ms   p99 %7.3f ms   (%.0f%% / %.0f%% "
        "of a 16.7 ms frame)\n",
        a.median, a.p99, 100 * a.median / 16.7, 100 * a.p99 / 16.7);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qv::RegisterFontSubstitutions();
    const int events = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    Run(1, events);
    Run(2, events);
    return 0;
}
