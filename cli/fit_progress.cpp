/*
 * Keeps the calling thread free to watch for signals and draw progress while the work runs
 * elsewhere. The two threads share one control object: the worker reports its permille there and
 * is told there to cancel.
 */
#include "cli/fit_progress.h"

#include <chrono>
#include <future>
#include <iostream>
#include <string>

#include "cli/cli_context.h"
#include "platform/os/interrupt.h"
#include "platform/os/terminal.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kShowAfter = std::chrono::milliseconds(500);
constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr int kBarWidth = 30;

void DrawBar(std::ostream& err, const char* label, int permille) {
    // Expects 0 to 1000: 500 fills 15 of the 30 places and prints 50 %.
    const int filled = permille * kBarWidth / 1000;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << label << ' '
        << permille / 10 << " %" << std::flush;
}

}  // namespace

bool RunFitWithProgress(const std::function<void(eq_fit::FitControl& control)>& work,
                        const char* label, bool quiet, CliContext& context) {
    // Only the real standard error gets a bar, and only on a terminal.
    const bool bar = !quiet && &context.err == &std::cerr && StandardErrorIsTerminal();
    eq_fit::FitControl control;
    std::future<void> done = std::async(std::launch::async, [&] { work(control); });
    const Clock::time_point start = Clock::now();
    bool shown = false;
    while (done.wait_for(kPoll) != std::future_status::ready) {
        // Cancelling only sets a flag; the loop goes on until the work has noticed it and
        // returned.
        if (InterruptSignal() != 0) control.cancel = true;
        if (bar && Clock::now() - start >= kShowAfter) {
            DrawBar(context.err, label, control.permille.load());
            shown = true;
        }
    }
    // Rethrows here whatever exception the work threw.
    done.get();
    // Returns to the line's start and erases the bar.
    if (shown) context.err << "\r\x1b[K" << std::flush;
    return !control.cancel.load();
}

}  // namespace qv
