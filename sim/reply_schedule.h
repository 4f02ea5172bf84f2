#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "sim/virtual_processor.h"

namespace qv {

// What every adapter of the virtual processor does the same way, whatever carries the bytes:
// replies wait out the latency fault in order, a connection is dropped once the disconnect
// fault's frame count is reached and the replies to those frames are out, one that has lasted
// the timed disconnect fault's time is dropped at once, and the processor changes a value on its
// own when the own-change fault's time has come. The adapter owns the thread: it feeds
// received bytes in, sends what TakeDue hands out, waits until NextWake, and drops the connection
// when ShouldDrop says so.
class ReplyWire {
  public:
    using Clock = std::chrono::steady_clock;
    using Frame = std::vector<std::uint8_t>;

    explicit ReplyWire(VirtualProcessor& sim);
    ~ReplyWire();

    ReplyWire(const ReplyWire&) = delete;
    ReplyWire& operator=(const ReplyWire&) = delete;

    // A connection begins: the wire becomes the processor's output and the processor starts
    // counting frames again.
    void Attach();
    // The connection is gone: replies not yet sent are lost with it.
    void Detach();

    // Hands received bytes to the processor; its replies are queued to leave after the latency.
    void Feed(const std::uint8_t* data, std::size_t n);

    // The queued replies whose time has come, oldest first. A value the processor changes on its
    // own is changed first when it is due, and its report queued like a reply.
    std::vector<Frame> TakeDue(Clock::time_point now);
    // When the oldest queued reply is due; nothing when the queue is empty.
    std::optional<Clock::time_point> NextDue() const;
    // When the adapter must look again: the next reply, the timed disconnect or the next change
    // the processor makes on its own, whichever comes first; nothing when none is waiting.
    std::optional<Clock::time_point> NextWake() const;

    // True when the disconnect fault has been reached and no reply is waiting any more, or when
    // the connection has lasted the timed disconnect fault's time.
    bool ShouldDrop() const;

  private:
    struct Pending {
        Clock::time_point due;
        Frame frame;
    };

    // When the timed disconnect fault drops this connection; nothing while it is off.
    std::optional<Clock::time_point> DropTimeLocked(int everyMs) const;
    // When the processor next changes a value on its own; nothing while the fault is off.
    std::optional<Clock::time_point> OwnChangeTimeLocked(int everyMs) const;
    // Lets the processor change a value on its own when its time has come.
    void ChangeWhenDue(Clock::time_point now);

    VirtualProcessor& sim_;
    mutable std::mutex lock_;
    std::deque<Pending> queue_;
    bool attached_ = false;
    Clock::time_point attachedAt_{};
    Clock::time_point nextOwnChange_{};
    // Departure time of the replies to the bytes being fed.
    Clock::time_point feedDue_{};
};

}  // namespace qv
