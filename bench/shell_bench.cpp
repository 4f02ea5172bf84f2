// The desktop program's start-up: from an empty process to the first painted frame of the main
// window, to "Linked" and to the end of the first full read with the built-in virtual processor,
// at the product's timing; and the resident memory once linked. A timing harness: it prints its
// figures. Needs a Qt platform (offscreen is used when none is set). Settings and the
// single-instance lock go to a temporary folder.
#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "bench/qt_wait.h"
#include "controls/skin_button.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "shell/main_window.h"

namespace {

using qv::bench::WaitUntil;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Run {
    double firstPaint = 0;
    double linked = 0;
    double serving = 0;
    long rssKb = 0;
};

// One start of the main window as the application makes it, `start` being when the clock began.
bool StartOnce(Clock::time_point start, const std::string& folder, Run& run) {
    qv::MainWindow::Options options;
    options.simulator = true;
    options.instanceFolder = folder;
    auto dialog = std::make_unique<qv::MainWindow>(options);
    if (!dialog->OnInitDialog()) return false;
    dialog->show();
    if (!WaitUntil([&] { return dialog->FirstPaintDone(); }, std::chrono::seconds(10))) {
        return false;
    }
    run.firstPaint = MillisecondsSince(start);
    if (!WaitUntil([&] { return dialog->CaptionButton(3)->Text() == QStringLiteral("Linked"); },
                   std::chrono::seconds(20))) {
        return false;
    }
    run.linked = MillisecondsSince(start);
    if (!WaitUntil(
            [&] { return dialog->Engine().CurrentPhase() == qv::LinkEngine::Phase::Serving; },
            std::chrono::seconds(30))) {
        return false;
    }
    run.serving = MillisecondsSince(start);
    WaitUntil([] { return false; }, std::chrono::seconds(1));  // the first refreshes settle
    run.rssKb = ResidentKilobytes();
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    qv::bench::UseOffscreenUnlessNamed();
    QApplication app(argc, argv);
    qv::RegisterFontSubstitutions();
    const qv::bench::BenchFolders folders;
    if (!folders.IsValid()) return 1;
    const std::string folder = folders.Path();
    // Nobody answers boxes here; none is expected.
    int boxes = 0;
    qv::SetMessageBoxHook([&boxes](QMessageBox&) {
        ++boxes;
        return qv::kAnswerOk;
    });

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        Run run;
        const auto start = i == 0 ? processStart : Clock::now();
        if (!StartOnce(start, folder, run)) {
            std::fprintf(stderr, "run %d did not link\n", i);
            return 1;
        }
        results.push_back(run);
    }

    std::printf("QV418N start-up with the built-in virtual processor (product timing, %s)\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  first run, from process start (includes the application object and fonts):\n");
    std::printf("    first painted frame %8.1f ms\n", results[0].firstPaint);
    std::printf("    \"Linked\" shown      %8.1f ms\n", results[0].linked);
    std::printf("    full read done      %8.1f ms\n", results[0].serving);
    if (results.size() > 1) {
        std::vector<double> paint, linked, serving;
        for (std::size_t i = 1; i < results.size(); ++i) {
            paint.push_back(results[i].firstPaint);
            linked.push_back(results[i].linked);
            serving.push_back(results[i].serving);
        }
        std::printf("  later runs (median of %zu), from the main window's construction:\n",
                    paint.size());
        std::printf("    first painted frame %8.1f ms\n", Median(paint));
        std::printf("    \"Linked\" shown      %8.1f ms\n", Median(linked));
        std::printf("    full read done      %8.1f ms\n", Median(serving));
    }
    std::printf("  resident memory once linked (first run): %ld kB\n", results[0].rssKb);
    std::printf("  message boxes shown: %d\n", boxes);
    qv::SetMessageBoxHook({});
    return 0;
}
