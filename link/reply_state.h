#pragma once

#include <atomic>
#include <cstdint>

namespace qv {

// What the processor's replies tell the link beyond parameter values. Written by the receive
// thread, read by the link thread, without a lock. All 0 when the process starts; kept across
// reconnections.
struct ReplyState {
    std::atomic<std::int32_t> LockLimit{0};
    std::atomic<std::uint32_t> LockMask{0};
    std::atomic<std::int32_t> DeviceModel{0};
    std::atomic<std::int32_t> RecallAck{0};
    std::atomic<std::int32_t> StoreAck{0};
    std::atomic<std::int32_t> ModeLocked{0};

    void Clear() {
        LockLimit = 0;
        LockMask = 0;
        DeviceModel = 0;
        RecallAck = 0;
        StoreAck = 0;
        ModeLocked = 0;
    }
};

}  // namespace qv
