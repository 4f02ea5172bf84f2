#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/rx_buffer.h"
#include "sim/fault_dice.h"
#include "sim/faults.h"
#include "sim/mode_memory.h"
#include "sim/own_change.h"
#include "sim/processor_defaults.h"

namespace qv {

// A lock table the processor reports before its model code: a kind (1 or 2), the highest mode
// number the table covers, and one bit per mode number.
struct LockTable {
    std::uint8_t kind = 1;
    std::uint8_t limit = 0;
    std::uint32_t mask = 0;

    bool operator==(const LockTable&) const = default;
};

// One frame as the processor took it in.
struct ReceivedFrame {
    std::uint8_t command = 0;
    std::vector<std::uint8_t> payload;
};

// A stand-in for the processor at the far end of the link. It takes in the program's frames,
// keeps 275 slot values and six mode memories, and answers every command in the frame form the
// program expects. Adapters (in-process, TCP) carry the bytes; tests inspect and steer the state.
//
// Thread-safe: an adapter feeds it from its own thread while tests read and set its state.
// Replies go out through the output callback, called on the thread that calls Receive, in order;
// the callback must not call back into Receive.
class VirtualProcessor {
  public:
    using Output = std::function<void(std::vector<std::uint8_t> frame)>;
    using FrameObserver = std::function<void(const ReceivedFrame& frame)>;
    using OwnChangeObserver = std::function<void(const OwnChange& change)>;

    // Frames kept in the received-frame log; older ones fall out.
    static constexpr std::size_t kLogCapacity = 512;
    // Reply 6 groups per frame during a full dump.
    static constexpr std::size_t kDumpGroupsPerFrame = 24;

    VirtualProcessor();

    void SetOutput(Output output);
    // Sees every frame taken in, before it is acted on (for a verbose console).
    void SetFrameObserver(FrameObserver observer);
    // Sees every value the processor changes on its own, reported or not, once it is held.
    void SetOwnChangeObserver(OwnChangeObserver observer);

    // Bytes from the program. Every complete frame with a good CRC is acted on in order; damaged
    // frames and noise are ignored; an incomplete frame waits for the rest. The inbound faults
    // strike each of the program's frames on its way from the line to the processor's receiver.
    void Receive(const std::uint8_t* data, std::size_t n);
    void Receive(std::span<const std::uint8_t> bytes) { Receive(bytes.data(), bytes.size()); }

    // A new connection: the frame count of the disconnect fault starts again and bytes of a frame
    // cut off with the old connection are forgotten. From the second connection on, the values
    // the processor changed during the outage (the outage fault) are changed here.
    void BeginConnection();
    // The processor changes one shown value on its own and reports it with reply 6 through the
    // output, as every reply goes (the reply faults strike it too); silently when the line is
    // down. Nothing when no value could be changed.
    std::optional<OwnChange> ChangeOnItsOwn();
    // Values changed on the processor's own since construction: reported, and during outages.
    std::uint64_t OwnChangesReported() const;
    std::uint64_t OwnChangesSilent() const;
    // True once the disconnect fault's frame count has been reached on this connection.
    bool ShouldDisconnect() const;
    // A connection ended, whoever ended it; counted for observers of the link's recovery.
    void EndConnection();
    // Connections begun and ended since construction.
    std::uint64_t ConnectionsBegun() const;
    std::uint64_t ConnectionsEnded() const;

    void SetFaults(const Faults& faults);
    Faults GetFaults() const;
    // The latency of the next reply, in milliseconds: the latency fault, or a draw from its range.
    int DrawLatencyMs();

    // --- State, for tests and the console ---
    std::uint16_t Value(int slot) const;
    void SetValue(int slot, std::uint16_t value);
    SlotValues Values() const;
    std::uint16_t MemoryValue(int mode, int slot) const;
    std::string ModeName(int mode) const;
    void SetModeName(int mode, std::string name);
    int CurrentMode() const;
    void SetLockTable(std::optional<LockTable> table);
    std::optional<LockTable> GetLockTable() const;

    // Frames taken in per command code, and in total, since construction.
    std::uint64_t ReceivedCount(std::uint8_t command) const;
    std::uint64_t ReceivedTotal() const;
    // The last kLogCapacity frames taken in, oldest first.
    std::vector<ReceivedFrame> ReceivedLog() const;

  private:
    using Payload = std::span<const std::uint8_t>;

    // Acts on one frame; replies are collected in `out`. Called with the state lock held.
    void Handle(std::uint8_t command, Payload payload, std::vector<std::vector<std::uint8_t>>& out);
    void OnIdentify(std::vector<std::vector<std::uint8_t>>& out);
    void OnRecall(Payload p, std::vector<std::vector<std::uint8_t>>& out);
    void OnWrite(Payload p, std::vector<std::vector<std::uint8_t>>& out);
    void OnModeName(Payload p, std::vector<std::vector<std::uint8_t>>& out);
    void OnRead(Payload p, std::vector<std::vector<std::uint8_t>>& out);
    void OnStore(Payload p, std::vector<std::vector<std::uint8_t>>& out);
    void OnFullDump(std::vector<std::vector<std::uint8_t>>& out);

    void Recall(int mode);
    // What the processor stores when sent `value` for `slot`: the clamp fault's limit at most.
    std::uint16_t Clamped(int slot, std::uint16_t value) const;
    // Changes `count` shown values without telling anyone. Called with the state lock held.
    std::vector<OwnChange> ChangeSilently(int count);
    std::uint16_t ModelCode() const;
    std::optional<LockTable> ReportedLockTable() const;
    // Sends (index, value) groups with reply 6, at most `perFrame` groups in one frame.
    void EmitValues(std::span<const int> slots, std::size_t perFrame,
                    std::vector<std::vector<std::uint8_t>>& out);
    // Hands the program's frames in these bytes through the inbound faults to the processor's
    // receiver; what it accepts lands in frames_. Called with the receive lock held.
    void TakeFromLine(Payload bytes);
    // Puts one of the program's frames through the inbound faults: false when it is lost,
    // otherwise it may come out with a byte flipped. Called with the state lock held.
    bool PassInbound(std::vector<std::uint8_t>& frame);
    // Builds one reply frame and puts it through the drop, corrupt and silence faults.
    void Emit(std::uint8_t command, Payload payload, std::vector<std::vector<std::uint8_t>>& out);
    void Log(std::uint8_t command, Payload payload);

    // Serialises Receive and the output callback; taken before stateLock_ when both are held.
    std::mutex receiveLock_;
    // The line cut into the program's frames as they were sent, and the processor's own receiver,
    // which takes them after the inbound faults.
    RxBuffer line_;
    std::vector<std::uint8_t> sent_;
    RxBuffer rx_;
    std::vector<std::uint8_t> frames_;
    Output output_;
    FrameObserver observer_;
    OwnChangeObserver ownObserver_;

    mutable std::mutex stateLock_;
    SlotValues values_;
    std::array<ModeMemory, kModeCount> memories_;
    std::optional<LockTable> lockTable_;
    Faults faults_;
    FaultDice dice_;
    int framesThisConnection_ = 0;
    std::uint64_t connectionsBegun_ = 0;
    std::uint64_t connectionsEnded_ = 0;
    std::uint64_t ownReported_ = 0;
    std::uint64_t ownSilent_ = 0;
    std::array<std::uint64_t, 256> receivedCounts_{};
    std::uint64_t receivedTotal_ = 0;
    std::deque<ReceivedFrame> log_;
};

}  // namespace qv
