#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <thread>
#include <vector>

#include "link/link_context.h"
#include "link/link_engine.h"
#include "sim/virtual_processor.h"
#include "tools/soak/processor_line.h"

namespace qv::soak {

// Watches every end of a connection at the processor and times how long the link takes to be
// back: serving again with a fresh full read, or, for the network link that recovers inside the
// service loop, with replies flowing on the new connection. Also tends the face.
class LivenessWatch {
  public:
    struct Limits {
        double goalSeconds = 3.0;  // beyond the waits the link's timing asks for
        double hangSeconds = 60.0;
        // The silence the link waits out before it notices a loss at all: the network link
        // recovers only after its reply time-out has passed without a frame.
        double noticeSeconds = 0.0;
    };
    struct Reconnect {
        double seconds = 0;      // from the end of the connection to the link back
        double waitSeconds = 0;  // of which the link's timing asked for (pauses, the notice)
        std::chrono::steady_clock::time_point at{};  // when the link was seen back
    };
    struct Summary {
        std::vector<Reconnect> reconnects;
        int slow = 0;
        int hangs = 0;
    };

    LivenessWatch(LinkEngine& engine, LinkContext& link, VirtualProcessor& sim, SoakFace& face,
                  Limits limits, std::ostream* log);
    ~LivenessWatch();
    LivenessWatch(const LivenessWatch&) = delete;
    LivenessWatch& operator=(const LivenessWatch&) = delete;

    void Start();
    void Stop();

    // The link serves and no reconnection is under way.
    bool Up() const;
    // Waits (bounded) until Up.
    bool WaitUp(std::chrono::milliseconds limit) const;
    Summary GetSummary() const;

  private:
    using Clock = std::chrono::steady_clock;
    void Run();
    void Look();

    LinkEngine& engine_;
    LinkContext& link_;
    VirtualProcessor& sim_;
    SoakFace& face_;
    const Limits limits_;
    std::ostream* log_;

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> down_{false};

    // Watch thread only.
    std::uint64_t endedSeen_ = 0;
    Clock::time_point downSince_{};
    std::uint32_t setupsAtDrop_ = 0;
    std::uint64_t pausedAtDrop_ = 0;
    std::uint64_t begunAtDrop_ = 0;
    bool sawNewConnection_ = false;
    std::uint32_t rxAtNewConnection_ = 0;
    bool hangTold_ = false;

    mutable std::mutex lock_;
    Summary summary_;
};

}  // namespace qv::soak
