#pragma once

#include <atomic>
#include <cstdint>

#include "link/link_type_waits.h"
#include "link/reply_gate.h"

namespace qv {

// The link's flags and counters. The link thread, the receive thread and the user interface share
// them without a lock: each is a byte or a 32-bit number written whole.
class LinkState {
  public:
    std::atomic<std::uint8_t> LinkRunning{1};
    std::atomic<std::int32_t> LinkMode{kLinkUsb};
    std::atomic<std::int32_t> BaudRate{128000};
    std::atomic<std::uint8_t> UserOffline{0};
    std::atomic<std::uint8_t> MissCount{0};
    std::atomic<std::uint32_t> LastRxTick{0};
    // Replies reach a waiting link thread through this.
    ReplyGate Replies;

    std::atomic<std::uint32_t> ReadWait{100};
    std::atomic<std::uint32_t> BulkWriteWait{800};
    std::atomic<std::uint32_t> WriteWait{200};
    std::atomic<std::uint32_t> ReplyTimeout{1500};
    std::atomic<std::uint8_t> MissLimit{4};

    // The processor is connected and answering: 1 or 0. Everyone may read it; only the link
    // engine writes it, from what the link thread does and what the transports report.
    std::uint8_t LinkUp() const { return linkUp_.load(); }

    void ApplyTiming(const LinkTiming& t);

  private:
    friend class LinkEngine;
    std::atomic<std::uint8_t> linkUp_{0};
};

}  // namespace qv
