#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "params/slot_map.h"

namespace qv {

// One parameter of the processor. The user interface, the link thread and the receive thread all
// touch these fields without a lock; each is written whole, so relaxed atomics are enough.
struct Slot {
    // `sent` before any value has been sent.
    static constexpr std::int32_t kNothingSent = -1;
    // `held` before the processor has reported a value.
    static constexpr std::int32_t kNothingHeld = -1;

    std::atomic<std::int32_t> value{0};  // only the low 16 bits travel
    // Sends of the value last sent (`sent`, its low 16 bits) without a confirmation; see
    // write_tracking.h.
    std::atomic<std::uint8_t> retry{0};
    std::atomic<std::int32_t> sent{kNothingSent};
    std::atomic<std::int32_t> received{0};
    std::atomic<std::int32_t> pending{0};
    std::atomic<std::int32_t> readRequest{0};
    // The value the processor last reported for this slot (a read or a write's echo that
    // confirmed it), kNothingHeld while unknown. Pending slots keep the user's value in `value`;
    // this says what the processor had, so a reconnection can tell whether it changed meanwhile.
    std::atomic<std::int32_t> held{kNothingHeld};
    // Counts the user's edits: odd while an edit stores its value and mark (see param_sync.h), so
    // a value arriving from the processor at that moment can tell that it must yield.
    std::atomic<std::uint32_t> edits{0};
    // 1 while a background verification read of the slot is on its way: its answer is shown only
    // when it differs from the table.
    std::atomic<std::int32_t> verifying{0};

    std::int32_t Value() const { return value.load(std::memory_order_relaxed); }
    bool IsReceived() const { return received.load(std::memory_order_relaxed) != 0; }
    bool IsPending() const { return pending.load(std::memory_order_relaxed) != 0; }
    bool IsReadRequested() const { return readRequest.load(std::memory_order_relaxed) != 0; }
    std::uint16_t Low16() const { return static_cast<std::uint16_t>(Value() & 0xFFFF); }
};

// The program's mirror of the processor's 275 parameters.
class ParamTable {
  public:
    static bool IsSlot(long index) { return index >= 0 && index < kSlotCount; }

    Slot& operator[](int index) { return slots_[static_cast<std::size_t>(index)]; }
    const Slot& operator[](int index) const { return slots_[static_cast<std::size_t>(index)]; }

    // Every field of every slot back to 0, as at link-thread start.
    void Clear();
    // The received marks of every slot, as after a handshake. Pending writes stay: an edit the
    // processor has not confirmed is written on the new connection.
    void ClearReceived();
    int CountReceived() const;
    // Slots the processor has reported no value for since the received marks were cleared.
    int CountUnread() const { return kSlotCount - CountReceived(); }

  private:
    std::array<Slot, kSlotCount> slots_{};
};

}  // namespace qv
