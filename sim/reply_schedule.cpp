/*
 * Holds the processor's outgoing frames back until their departure time. Feed and ChangeWhenDue
 * set feedDue_ before they call the processor, the output callback stamps each frame with it, and
 * TakeDue releases frames from the front of the queue. lock_ guards the queue and the times; it is
 * released before calls that can produce output, because the callback takes it again and
 * std::mutex is not recursive.
 */
#include "sim/reply_schedule.h"

namespace qv {

ReplyWire::ReplyWire(VirtualProcessor& sim) : sim_(sim) {}

ReplyWire::~ReplyWire() {
    Detach();
}

void ReplyWire::Attach() {
    {
        std::lock_guard guard(lock_);
        queue_.clear();
        attached_ = true;
        attachedAt_ = Clock::now();
        // With the fault off this is simply the attach time, so switching it on later makes the
        // first change due at once.
        nextOwnChange_ = attachedAt_ + std::chrono::milliseconds(sim_.GetFaults().ownChangeEveryMs);
    }
    sim_.BeginConnection();
    sim_.SetOutput([this](Frame frame) {
        std::lock_guard guard(lock_);
        if (attached_) queue_.push_back(Pending{feedDue_, std::move(frame)});
    });
}

void ReplyWire::Detach() {
    {
        std::lock_guard guard(lock_);
        // Makes a repeated Detach harmless, such as the destructor's after an explicit one.
        if (!attached_) return;
        attached_ = false;
        queue_.clear();
    }
    sim_.EndConnection();
    // Waits for a Receive in progress, so the callback never outlives the wire.
    sim_.SetOutput(nullptr);
}

void ReplyWire::Feed(const std::uint8_t* data, std::size_t n) {
    // Drawn once per call, so all replies to one chunk of bytes share a departure time.
    const auto due = Clock::now() + std::chrono::milliseconds(sim_.DrawLatencyMs());
    {
        std::lock_guard guard(lock_);
        if (!attached_) return;
        feedDue_ = due;
    }
    sim_.Receive(data, n);
}

void ReplyWire::ChangeWhenDue(Clock::time_point now) {
    const Faults faults = sim_.GetFaults();
    {
        std::lock_guard guard(lock_);
        const auto changeAt = OwnChangeTimeLocked(faults.ownChangeEveryMs);
        if (!changeAt || now < *changeAt) return;
        // Counted from now, not from the missed time, so a late wake causes no burst: with a 1000
        // ms interval, a change due at 5000 but made at 5300 is followed by one at 6300.
        nextOwnChange_ = now + std::chrono::milliseconds(faults.ownChangeEveryMs);
        // The report leaves as a reply would, after the latency.
        feedDue_ = now + std::chrono::milliseconds(faults.latencyMs);
    }
    sim_.ChangeOnItsOwn();
}

std::vector<ReplyWire::Frame> ReplyWire::TakeDue(Clock::time_point now) {
    // Must come before the guard below, since it takes lock_ itself.
    ChangeWhenDue(now);
    std::vector<Frame> due;
    std::lock_guard guard(lock_);
    // Strictly in order: a reply never overtakes an earlier one, even if the latency was
    // lowered in between.
    while (!queue_.empty() && queue_.front().due <= now) {
        due.push_back(std::move(queue_.front().frame));
        queue_.pop_front();
    }
    return due;
}

std::optional<ReplyWire::Clock::time_point> ReplyWire::NextDue() const {
    std::lock_guard guard(lock_);
    if (queue_.empty()) return std::nullopt;
    return queue_.front().due;
}

std::optional<ReplyWire::Clock::time_point> ReplyWire::DropTimeLocked(int everyMs) const {
    if (!attached_ || everyMs <= 0) return std::nullopt;
    return attachedAt_ + std::chrono::milliseconds(everyMs);
}

std::optional<ReplyWire::Clock::time_point> ReplyWire::OwnChangeTimeLocked(int everyMs) const {
    if (!attached_ || everyMs <= 0) return std::nullopt;
    return nextOwnChange_;
}

std::optional<ReplyWire::Clock::time_point> ReplyWire::NextWake() const {
    // The faults are read as they stand now, so switching one off takes effect at once.
    const Faults faults = sim_.GetFaults();
    std::lock_guard guard(lock_);
    std::optional<Clock::time_point> wake = DropTimeLocked(faults.disconnectEveryMs);
    const auto earlier = [&wake](std::optional<Clock::time_point> t) {
        // Keeps the earliest time seen; an empty one never replaces a set one.
        if (t && (!wake || *t < *wake)) wake = t;
    };
    if (!queue_.empty()) earlier(queue_.front().due);
    earlier(OwnChangeTimeLocked(faults.ownChangeEveryMs));
    return wake;
}

bool ReplyWire::ShouldDrop() const {
    const int everyMs = sim_.GetFaults().disconnectEveryMs;
    {
        std::lock_guard guard(lock_);
        if (!attached_) return false;
        const auto dropAt = DropTimeLocked(everyMs);
        // Tested ahead of the queue, so waiting replies do not delay the timed drop; the
        // frame-count drop below does wait for them.
        if (dropAt && Clock::now() >= *dropAt) return true;
        if (!queue_.empty()) return false;
    }
    return sim_.ShouldDisconnect();
}

}  // namespace qv
