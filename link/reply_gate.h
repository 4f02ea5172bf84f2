#pragma once

#include <atomic>
#include <chrono>

#include "link/reply_semaphore.h"

namespace qv {

// Hands each reply from the receive thread to the link thread that waits for one. A reply counts
// only while a wait is open (see ReplyWait): a reply nobody waits for still updates the table but
// cannot end a wait that starts later, while a late reply that arrives during another wait does
// end that one.
class ReplyGate {
  public:
    // Every accepted frame, on the receive thread.
    void OnReply() {
        if (open_.load()) semaphore_.Release();
    }
    // A port that closes under an open wait ends it now rather than at its time-out.
    void Interrupt() { OnReply(); }
    // Ends the wait in progress, or the next one: the link is stopping.
    void ReleaseForStop() { semaphore_.Release(); }
    // Drops a release nobody took, so a new link starts with none.
    void Reset() { semaphore_.Reset(); }
    bool WaitOpen() const { return open_.load(); }

  private:
    friend class ReplyWait;
    std::atomic<bool> open_{false};
    ReplySemaphore semaphore_;
};

// One wait for a reply. It is opened before the request goes out, so the request's reply cannot
// slip past, and it closes when it goes out of scope. A wait opened inside another one (the
// network's recovery probes inside a send) leaves the gate open for the outer wait when it closes.
class ReplyWait {
  public:
    explicit ReplyWait(ReplyGate& gate) : gate_(gate), outer_(gate.open_.exchange(true)) {}
    ~ReplyWait() { gate_.open_.store(outer_); }
    ReplyWait(const ReplyWait&) = delete;
    ReplyWait& operator=(const ReplyWait&) = delete;

    // True when a reply (or an interruption) ended the wait, false when the time ran out.
    bool For(std::chrono::milliseconds limit) { return gate_.semaphore_.TryAcquireFor(limit); }

  private:
    ReplyGate& gate_;
    const bool outer_;
};

}  // namespace qv
