#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "link/link_events.h"
#include "link/transport.h"
#include "sim/reply_schedule.h"
#include "sim/virtual_processor.h"

namespace qv {

// The program's end of a link to a virtual processor in the same process. It behaves like a
// device link: Write queues a frame, and the transport's own receive thread hands the frames to
// the processor and delivers the reply bytes to the sink (the link engine's events) after the
// latency fault, in order. When the disconnect fault strikes, or the device is unplugged, the
// link is dead (Write and Alive false) until Close and Open reconnect it.
class InProcessTransport : public Transport {
  public:
    using Sink = std::function<void(const std::uint8_t* data, std::size_t n)>;

    InProcessTransport(VirtualProcessor& sim, Sink sink);
    // Delivers to a link engine's events.
    InProcessTransport(VirtualProcessor& sim, LinkEvents& events)
        : InProcessTransport(sim, [&events](const std::uint8_t* data, std::size_t n) {
              events.Received(data, n);
          }) {}
    ~InProcessTransport() override;

    InProcessTransport(const InProcessTransport&) = delete;
    InProcessTransport& operator=(const InProcessTransport&) = delete;

    // Connects and starts the receive thread; false while the device is unplugged. Opening an
    // open transport reconnects it.
    bool Open() override;
    // Stops delivery and joins the receive thread; replies still on their way are lost.
    void Close() override;
    bool Write(std::span<const std::uint8_t> frame) override;
    bool Alive() const override;

    // True when every frame written so far has been handed to the processor.
    bool Delivered() const;

    // Test hooks: pulling the cable kills the link at once and makes Open fail; plugging it back
    // in lets the next Open succeed.
    void Unplug();
    void Replug();

  private:
    void Run();
    // Tells the receive thread to end, without waiting for it.
    void StopWorker();
    // Stops and joins the receive thread and hangs up; lifecycle_ is held.
    void CloseLocked();
    // Marks the connection dead; the receive thread lets go of it.
    void DropLocked();

    ReplyWire wire_;
    Sink sink_;

    std::mutex lifecycle_;  // Open and Close
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::vector<std::uint8_t>> inbound_;  // frames written, not yet taken in
    bool stop_ = false;
    bool feeding_ = false;  // the receive thread hands frames to the processor
    bool connected_ = false;
    bool unplugged_ = false;
    std::atomic<bool> alive_{false};
    std::thread worker_;
};

}  // namespace qv
