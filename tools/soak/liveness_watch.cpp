/*
 * Times every outage of the link from a thread of its own. Start launches a loop that alternates
 * one look at the connection counters with one tend of the face; Look switches between up and down
 * and records each return, slow return and hang. The baselines taken at a drop belong to that
 * thread alone, while the flags are atomic and the summary sits behind the lock, so Up, WaitUp and
 * GetSummary can be called from other threads.
 */
#include "tools/soak/liveness_watch.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace qv::soak {
namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(5);

}  // namespace

LivenessWatch::LivenessWatch(LinkEngine& engine, LinkContext& link, VirtualProcessor& sim,
                             SoakFace& face, Limits limits, std::ostream* log)
    : engine_(engine), link_(link), sim_(sim), face_(face), limits_(limits), log_(log) {}

LivenessWatch::~LivenessWatch() {
    Stop();
}

void LivenessWatch::Start() {
    // Taken before the thread exists, so connections that ended earlier do not count as a drop.
    endedSeen_ = sim_.ConnectionsEnded();
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void LivenessWatch::Stop() {
    stop_ = true;
    // A second Stop, such as the destructor's after an explicit one, finds nothing to join.
    if (thread_.joinable()) thread_.join();
}

bool LivenessWatch::Up() const {
    return !down_.load() && engine_.CurrentPhase() == LinkEngine::Phase::Serving;
}

bool LivenessWatch::WaitUp(std::chrono::milliseconds limit) const {
    const auto end = Clock::now() + limit;
    while (!Up()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(kLookEvery);
    }
    return true;
}

LivenessWatch::Summary LivenessWatch::GetSummary() const {
    std::lock_guard guard(lock_);
    return summary_;
}

void LivenessWatch::Run() {
    while (!stop_.load()) {
        Look();
        face_.Tend();
        std::this_thread::sleep_for(kLookEvery);
    }
}

void LivenessWatch::Look() {
    const auto now = Clock::now();
    const std::uint64_t ended = sim_.ConnectionsEnded();
    // Another connection that ends during the outage does not restart the clock: the time runs
    // from the first drop.
    if (!down_.load() && ended != endedSeen_) {
        down_ = true;
        downSince_ = now;
        setupsAtDrop_ = engine_.SetupCount();
        pausedAtDrop_ = engine_.PausedMilliseconds();
        // Connections are numbered as they begin: the next one after the last that ended is new.
        begunAtDrop_ = ended;
        sawNewConnection_ = false;
        hangTold_ = false;
    }
    endedSeen_ = ended;
    if (!down_.load()) return;

    const std::uint64_t begun = sim_.ConnectionsBegun();
    const bool connected = begun > sim_.ConnectionsEnded();
    // The tick is noted once, at the first look that finds a newer connection; only a change after
    // that proves replies on it.
    if (begun > begunAtDrop_ && !sawNewConnection_) {
        sawNewConnection_ = true;
        rxAtNewConnection_ = link_.state.LastRxTick.load();
    }
    const bool fresh = engine_.SetupCount() > setupsAtDrop_ ||
                       (sawNewConnection_ && link_.state.LastRxTick.load() != rxAtNewConnection_);
    const double seconds = std::chrono::duration<double>(now - downSince_).count();
    if (connected && sawNewConnection_ && fresh &&
        engine_.CurrentPhase() == LinkEngine::Phase::Serving) {
        const double pauses = (engine_.PausedMilliseconds() - pausedAtDrop_) / 1000.0;
        // The wait is capped at the outage itself. With 2 s of pauses, a notice of 1 s and a goal
        // of 3 s, an outage of 7.5 s has 4.5 s beyond the waits and is slow.
        Reconnect r{seconds, std::min(seconds, pauses + limits_.noticeSeconds), now};
        const bool slow = r.seconds - r.waitSeconds > limits_.goalSeconds;
        {
            std::lock_guard guard(lock_);
            summary_.reconnects.push_back(r);
            if (slow) ++summary_.slow;
        }
        if (log_ != nullptr) {
            char line[160];
            std::snprintf(line, sizeof line, "reconnected in %.2f s (%.2f s of them asked for)%s\n",
                          r.seconds, r.waitSeconds, slow ? " (slow)" : "");
            *log_ << line << std::flush;
        }
        down_ = false;
        return;
    }
    // Counted once per outage; a link that returns later is still recorded as a reconnection.
    if (!hangTold_ && seconds > limits_.hangSeconds) {
        hangTold_ = true;
        {
            std::lock_guard guard(lock_);
            ++summary_.hangs;
        }
        if (log_ != nullptr) {
            *log_ << "the link is not back " << limits_.hangSeconds << " s after a disconnect\n"
                  << std::flush;
        }
    }
}

}  // namespace qv::soak
