/*
 * Judges whether the values a screen shows come to equal those the processor holds within a time
 * limit. Each check polls: it lets the screen handle its posted work, compares the slots, and ends
 * as converged, diverged or interrupted, adding the outcome to a running summary. Slots that still
 * differ at the limit are written to the log.
 */
#include "tools/soak/convergence_judge.h"

#include <algorithm>
#include <ostream>
#include <thread>

#include "sim/own_change.h"

namespace qv::soak {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLookEvery = std::chrono::milliseconds(10);
// Slots told per check; the count holds them all.
constexpr std::size_t kToldPerCheck = 8;

}  // namespace

// A slot that shows nothing counts as different whatever is held.
std::vector<Divergence> FindDivergences(const ShownValues& shown, const SlotValues& held) {
    std::vector<Divergence> found;
    for (const int slot : ShownSlots()) {
        const auto s = static_cast<std::size_t>(slot);
        if (shown[s] != held[s]) found.push_back({slot, shown[s], held[s]});
    }
    return found;
}

ConvergenceJudge::ConvergenceJudge(SoakScreen& screen, std::function<SlotValues()> processor,
                                   std::ostream& log)
    : screen_(screen), processor_(std::move(processor)), log_(log) {}

// Time runs from `since`, not from the call. Even if the limit has already passed, one comparison
// is made, and equal values then still count as converged.
ConvergenceJudge::Verdict ConvergenceJudge::Check(const std::string& when, Clock::time_point since,
                                                  std::chrono::milliseconds limit,
                                                  const std::function<bool()>& stillUp) {
    ++summary_.checks;
    const auto start = since;
    for (;;) {
        // Handled before comparing, so that updates already waiting are not taken for differences.
        screen_.HandlePosted();
        // Asked before the comparison, so an interrupted run is not counted as diverged.
        if (!stillUp()) {
            ++summary_.interrupted;
            return Verdict::kInterrupted;
        }
        const std::vector<Divergence> found = FindDivergences(screen_.Shown(), processor_());
        const auto now = Clock::now();
        if (found.empty()) {
            const double seconds = std::chrono::duration<double>(now - start).count();
            summary_.longestSeconds = std::max(summary_.longestSeconds, seconds);
            ++summary_.converged;
            return Verdict::kConverged;
        }
        if (now - start >= limit) {
            // Adds slots, whereas the other counters add one per check.
            summary_.diverged += static_cast<int>(found.size());
            Tell(when, found);
            return Verdict::kDiverged;
        }
        std::this_thread::sleep_for(kLookEvery);
    }
}

void ConvergenceJudge::Tell(const std::string& when, const std::vector<Divergence>& found) {
    log_ << "diverged " << when << ':';
    for (std::size_t k = 0; k < found.size() && k < kToldPerCheck; ++k) {
        const Divergence& d = found[k];
        log_ << " slot " << d.slot << " shows "
             << (d.shown ? std::to_string(*d.shown) : std::string("nothing")) << ", held "
             << d.held << (k + 1 < found.size() ? ";" : "");
    }
    // With 10 differences, eight are listed and "(10 in all)" follows.
    if (found.size() > kToldPerCheck) log_ << " (" << found.size() << " in all)";
    log_ << '\n';
}

}  // namespace qv::soak
