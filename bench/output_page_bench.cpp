// What a drag on an output page's response graph costs, in the real main window with the
// built-in virtual processor in this process. A timing harness: it prints its figures.
//
//   1. One whole drag event on the complete output page: the graph's handling of the mouse move
//      (its curves and its report), the page's handling of the report (the band strip follows,
//      the four items go to the main window, which writes them to the parameter table), and the
//      repaint of what changed, up to the finished frame. At 1209 × 704 and 2418 × 1408, with the
//      link asleep so that nothing but the user interface runs.
//   2. From a drag event to the write frame that carries the new gain leaving for the processor
//      (taken in by the virtual processor), at the product's link timing.
//
//   QT_QPA_PLATFORM=offscreen qv_bench_output_page [drag events] [write samples]
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/qt_wait.h"
#include "controls/graph/response_graph.h"
#include "controls/skin_button.h"
#include "link/frame.h"
#include "pages/output_page.h"
#include "params/slot_map.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "shell/main_window.h"
#include "sim/virtual_processor.h"

namespace {

using qv::bench::WaitUntil;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double median;
    double p99;
    double max;
};

Figures Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    return {at(0.5), at(0.99), samples.back()};
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The main window of a simulator run, with its settings in a folder of its own.
std::unique_ptr<qv::MainWindow> StartWindow(qv::VirtualProcessor& sim, double timeScale,
                                            const std::string& folder) {
    qv::MainWindow::Options options;
    options.simulator = true;
    options.timeScale = timeScale;
    options.sim = &sim;
    options.instanceName = "qv-output-page-bench";
    options.instanceFolder = folder;
    options.systemLocale = [] { return std::string("en_US"); };
    auto window = std::make_unique<qv::MainWindow>(options);
    if (!window->OnInitDialog()) return nullptr;
    window->show();
    QApplication::processEvents();
    return window;
}

// Where a drag of band 8 stands at step i: back and forth across the plot, up and down its gain
// range.
QPoint DragPosition(const qv::ResponseGraph& graph, int i) {
    const qv::graph::GraphRect plot = graph.PlotRect();
    const double t = i / 50.0;
    return {plot.left + static_cast<int>((0.5 + 0.45 * std::sin(t)) * plot.Width()),
            plot.top + static_cast<int>((0.5 + 0.45 * std::cos(1.3 * t)) * plot.Height())};
}

void MeasureDragEvents(QSize size, int events, const std::string& folder) {
    qv::VirtualProcessor sim;
    // The link sleeps through its start-up pause: only the user interface runs.
    auto window = StartWindow(sim, 1000.0, folder);
    if (!window) return;
    window->resize(size);
    QApplication::processEvents();
    auto* page = static_cast<qv::OutputPage*>(window->PageByNumber(0));
    qv::ResponseGraph* graph = page->Graph();
    QApplication::processEvents();

    constexpr int kBand8 = 10;
    const QPoint start = graph->MarkerCentre(kBand8);
    SendMouse(graph, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    std::vector<double> handle, paint, total;
    for (int i = 0; i < events; ++i) {
        const QPoint pos = DragPosition(*graph, i);
        const Clock::time_point t0 = Clock::now();
        SendMouse(graph, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        const Clock::time_point t1 = Clock::now();
        // The repaint of everything the event changed, as the event loop runs it next.
        QApplication::processEvents();
        const Clock::time_point t2 = Clock::now();
        handle.push_back(Ms(t1 - t0));
        paint.push_back(Ms(t2 - t1));
        total.push_back(Ms(t2 - t0));
    }
    SendMouse(graph, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    const Figures h = Summarise(handle);
    const Figures p = Summarise(paint);
    const Figures a = Summarise(total);
    std::printf("window %4d x %4d, graph %4d x %3d, %d drag events of band 8 on output page 1\n",
                window->width(), window->height(), graph->width(), graph->height(), events);
    std::printf("  event handling (curves, strip, 4 items)  median %7.3f ms  p99 %7.3f ms\n",
                h.median, h.p99);
    std::printf("  repaint of what changed                  median %7.3f ms  p99 %7.3f ms\n",
                p.median, p.p99);
    std::printf(
        "  whole drag event                         median %7.3f ms  p99 %7.3f ms  "
        "max %7.3f ms\n",
        a.median, a.p99, a.max);
}

// The values one slot was written with, as the virtual processor took the write frames in.
class WriteLog {
  public:
    explicit WriteLog(int slot) : slot_(slot) {}

    void Take(const qv::ReceivedFrame& frame) {
        if (frame.command != qv::kCmdWriteParams) return;
        const Clock::time_point now = Clock::now();
        std::lock_guard guard(lock_);
        for (std::size_t g = 0; g + 4 <= frame.payload.size(); g += 4) {
            const int slot = frame.payload[g] << 8 | frame.payload[g + 1];
            const int value = frame.payload[g + 2] << 8 | frame.payload[g + 3];
            if (slot == slot_) writes_.push_back({value, now});
        }
    }
    // When `value` was first written at or after `from`.
    bool Find(int value, Clock::time_point from, Clock::time_point& at) {
        std::lock_guard guard(lock_);
        for (const Write& w : writes_) {
            if (w.value == value && w.at >= from) {
                at = w.at;
                return true;
            }
        }
        return false;
    }

  private:
    struct Write {
        int value;
        Clock::time_point at;
    };
    const int slot_;
    std::mutex lock_;
    std::vector<Write> writes_;
};

void MeasureDragToWrite(int samples, const std::string& folder) {
    constexpr int kBand8 = 10;
    qv::VirtualProcessor sim;
    WriteLog log(qv::slot_map::BandGainSlot(0, 8));
    sim.SetFrameObserver([&log](const qv::ReceivedFrame& frame) { log.Take(frame); });
    auto window = StartWindow(sim, 1.0, folder);
    if (!window) return;
    const bool linked = WaitUntil(
        [&] {
            return window->Engine().CurrentPhase() == qv::LinkEngine::Phase::Serving &&
                   window->CaptionButton(3)->Text() == QStringLiteral("Linked");
        },
        std::chrono::seconds(30));
    if (!linked) {
        std::fprintf(stderr, "the link did not come up\n");
        return;
    }
    WaitUntil([] { return false; }, std::chrono::milliseconds(1500));  // first refreshes settle

    auto* page = static_cast<qv::OutputPage*>(window->PageByNumber(0));
    qv::ResponseGraph* graph = page->Graph();
    std::mt19937 random(418);
    std::uniform_int_distribution<int> pause(20, 400);
    std::vector<double> latency;
    int missed = 0;
    QPoint at = graph->MarkerCentre(kBand8);
    SendMouse(graph, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < samples; ++i) {
        // A pause of random length, so that drags meet the link's service passes at every phase.
        WaitUntil([] { return false; }, std::chrono::milliseconds(pause(random)));
        // The event that changes the band's gain.
        const int previous = graph->Gain10(kBand8);
        Clock::time_point moved;
        int step = 0;
        do {
            at = DragPosition(*graph, i * 7 + step++);
            moved = Clock::now();
            SendMouse(graph, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        } while (graph->Gain10(kBand8) == previous && step < 20);
        const int value = 500 + graph->Gain10(kBand8);
        Clock::time_point sent;
        if (!WaitUntil([&] { return log.Find(value, moved, sent); }, std::chrono::seconds(3))) {
            ++missed;
            continue;
        }
        latency.push_back(Ms(sent - moved));
    }
    SendMouse(graph, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    if (latency.empty()) return;
    const Figures f = Summarise(latency);
    std::printf(
        "drag event -> write frame taken in by the virtual processor (product timing), "
        "%zu samples, %d missed\n",
        latency.size(), missed);
    std::printf("  median %7.1f ms  p99 %7.1f ms  max %7.1f ms\n", f.median, f.p99, f.max);
}

}  // namespace

int main(int argc, char** argv) {
    qv::bench::UseOffscreenUnlessNamed();
    QApplication app(argc, argv);
    qv::RegisterFontSubstitutions();
    const qv::bench::BenchFolders folders;
    if (!folders.IsValid()) return 1;
    const std::string folder = folders.Path();
    qv::SetMessageBoxHook([](QMessageBox&) { return qv::kAnswerOk; });

    const int events = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    const int samples = argc > 2 ? std::max(0, std::atoi(argv[2])) : 200;
    std::printf("QV418N output page (%s)\n", qPrintable(QGuiApplication::platformName()));
    MeasureDragEvents(QSize(1209, 704), events, folder);
    MeasureDragEvents(QSize(2418, 1408), events, folder);
    if (samples > 0) MeasureDragToWrite(samples, folder);

    qv::SetMessageBoxHook({});
    return 0;
}
