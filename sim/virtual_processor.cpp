/*
 * Simulates the processor's side of the protocol: received bytes are cut into frames, pass the
 * inbound faults, and each accepted frame is logged and handled, with any replies going to the
 * output callback. receiveLock_ keeps receive calls, connection starts and own changes in order,
 * while stateLock_ guards the values, mode memories, faults and counters; where both are needed,
 * receiveLock_ is taken first. Callbacks run after stateLock_ is released, so they can read the
 * state. Outgoing frames are built in Emit, where the outbound faults strike.
 */
#include "sim/virtual_processor.h"

#include <algorithm>

#include "link/frame.h"

namespace qv {
namespace {

// A read reply holds one group per index asked for. The program asks for at most 25, but a reply
// must stay below the 250 payload bytes that a length byte can still state exactly.
constexpr std::size_t kMaxReadReplyGroups = 62;

// Writing 0x600 + n to the mode command slot recalls mode n.
constexpr unsigned kRecallCommandBase = 0x600;

bool IsMode(int mode) {
    return mode >= 1 && mode <= kModeCount;
}

// Slots the program cannot write: the model code and the number of the active mode.
bool IsReadOnly(int slot) {
    return slot == kSlotIdentity || slot == kSlotCurrentMode;
}

}  // namespace

// The mode memories start with the same default values and differ only in their name and in the
// slot that holds their number. Modes count from 1, so mode m lives at index m - 1.
VirtualProcessor::VirtualProcessor() : values_(DefaultSlotValues()) {
    const auto names = DefaultModeNames();
    for (int m = 1; m <= kModeCount; ++m) {
        ModeMemory& memory = memories_[static_cast<std::size_t>(m - 1)];
        memory.name = FitModeName(names[static_cast<std::size_t>(m - 1)]);
        memory.values = values_;
        memory.values[kSlotCurrentMode] = static_cast<std::uint16_t>(m);
    }
}

void VirtualProcessor::SetOutput(Output output) {
    // Waits for a Receive under way on another thread, so a callback is not exchanged while it is
    // being called.
    std::lock_guard guard(receiveLock_);
    output_ = std::move(output);
}

void VirtualProcessor::SetFrameObserver(FrameObserver observer) {
    std::lock_guard guard(receiveLock_);
    observer_ = std::move(observer);
}

void VirtualProcessor::SetOwnChangeObserver(OwnChangeObserver observer) {
    std::lock_guard guard(receiveLock_);
    ownObserver_ = std::move(observer);
}

// Works in two stages, so that faults hit whole frames and not stray bytes: line_ cuts the raw
// bytes into frames, each is dropped, damaged or passed on, and rx_ parses what is left into
// frames_. Needs receiveLock_ held, since the buffers and both parsers are shared between calls.
void VirtualProcessor::TakeFromLine(Payload bytes) {
    sent_.clear();
    line_.Feed(bytes, sent_);
    frames_.clear();
    for (std::size_t at = 0; at < sent_.size();) {
        const std::size_t length = ReceivedFrameLength(&sent_[at]);
        // A copy, because PassInbound may flip a byte in it; the length was read beforehand from
        // the undamaged frame.
        std::vector<std::uint8_t> frame(&sent_[at], &sent_[at] + length);
        at += length;
        bool arrived = false;
        {
            std::lock_guard state(stateLock_);
            arrived = PassInbound(frame);
        }
        if (arrived) rx_.Feed(frame, frames_);
    }
}

// Holds receiveLock_ throughout, so the replies to one call are not mixed with those of another.
// stateLock_ is taken afresh for each frame and released before the callbacks.
void VirtualProcessor::Receive(const std::uint8_t* data, std::size_t n) {
    std::lock_guard guard(receiveLock_);
    TakeFromLine(Payload(data, n));
    std::vector<std::vector<std::uint8_t>> replies;
    for (std::size_t at = 0; at < frames_.size(); at += ReceivedFrameLength(&frames_[at])) {
        const std::uint8_t* frame = &frames_[at];
        // The command is byte 2 and the payload starts at byte 3; the overhead is taken off the
        // whole length to get the payload's size.
        const Payload payload(frame + 3, ReceivedFrameLength(frame) - kFrameOverhead);
        replies.clear();
        {
            std::lock_guard state(stateLock_);
            // Past the disconnect point the line is down: nothing more arrives.
            const int limit = faults_.disconnectAfter;
            // With a limit of 3 the first three frames are handled and the fourth finds the count
            // at 3. Frames skipped here are not logged, observed or answered; a limit of 0 turns
            // the fault off.
            if (limit > 0 && framesThisConnection_ >= limit) continue;
            ++framesThisConnection_;
            Log(frame[2], payload);
            Handle(frame[2], payload, replies);
        }
        // Called for unknown commands and unanswered frames too, and before the replies are sent.
        if (observer_) observer_(ReceivedFrame{frame[2], {payload.begin(), payload.end()}});
        if (!output_) continue;
        for (auto& reply : replies) output_(std::move(reply));
    }
}

void VirtualProcessor::BeginConnection() {
    std::lock_guard guard(receiveLock_);
    // Half a frame left over from the old connection would otherwise be joined to the first bytes
    // of the new one.
    line_.Clear();
    rx_.Clear();
    std::vector<OwnChange> changes;
    {
        std::lock_guard state(stateLock_);
        framesThisConnection_ = 0;
        // The changes stand for what happened while nobody was connected, so the first connection,
        // which has no outage before it, gets none.
        if (connectionsBegun_ > 0) changes = ChangeSilently(faults_.outageChanges);
        ++connectionsBegun_;
    }
    if (!ownObserver_) return;
    for (const OwnChange& change : changes) ownObserver_(change);
}

// Changes one slot as if someone had used the processor itself, and reports it as a read reply
// with a single group. Returns nothing if no change could be picked.
std::optional<OwnChange> VirtualProcessor::ChangeOnItsOwn() {
    std::lock_guard guard(receiveLock_);
    std::vector<std::vector<std::uint8_t>> replies;
    std::optional<OwnChange> change;
    {
        std::lock_guard state(stateLock_);
        change = PickOwnChange(values_, dice_);
        if (!change) return std::nullopt;
        values_[static_cast<std::size_t>(change->slot)] = change->value;
        const int limit = faults_.disconnectAfter;
        const bool lineDown = limit > 0 && framesThisConnection_ >= limit;
        // The value changes even when nobody can be told; the change is then counted as silent.
        if (lineDown || !output_) {
            ++ownSilent_;
        } else {
            ++ownReported_;
            const int slot[] = {change->slot};
            EmitValues(slot, 1, replies);
        }
    }
    if (ownObserver_) ownObserver_(*change);
    // There are replies only if output_ was set above, and receiveLock_ has kept it in place
    // since.
    for (auto& reply : replies) output_(std::move(reply));
    return change;
}

// Needs stateLock_ held. Each pick works on the values left by the one before, and the list may be
// shorter than count if no further change can be picked.
std::vector<OwnChange> VirtualProcessor::ChangeSilently(int count) {
    std::vector<OwnChange> changes;
    for (int k = 0; k < count; ++k) {
        const std::optional<OwnChange> change = PickOwnChange(values_, dice_);
        if (!change) break;
        values_[static_cast<std::size_t>(change->slot)] = change->value;
        ++ownSilent_;
        changes.push_back(*change);
    }
    return changes;
}

std::uint64_t VirtualProcessor::OwnChangesReported() const {
    std::lock_guard state(stateLock_);
    return ownReported_;
}

std::uint64_t VirtualProcessor::OwnChangesSilent() const {
    std::lock_guard state(stateLock_);
    return ownSilent_;
}

void VirtualProcessor::EndConnection() {
    std::lock_guard state(stateLock_);
    ++connectionsEnded_;
}

std::uint64_t VirtualProcessor::ConnectionsBegun() const {
    std::lock_guard state(stateLock_);
    return connectionsBegun_;
}

std::uint64_t VirtualProcessor::ConnectionsEnded() const {
    std::lock_guard state(stateLock_);
    return connectionsEnded_;
}

bool VirtualProcessor::ShouldDisconnect() const {
    std::lock_guard state(stateLock_);
    // Becomes true once the last allowed frame has been handled: with a limit of 3, after the
    // third. Receive uses the same test to ignore what follows.
    return faults_.disconnectAfter > 0 && framesThisConnection_ >= faults_.disconnectAfter;
}

void VirtualProcessor::SetFaults(const Faults& faults) {
    std::lock_guard state(stateLock_);
    faults_ = faults;
    // Starting again from the seed makes a run of faults repeatable for the same calls in the same
    // order.
    dice_.Reseed(faults.seed);
    // The reported model may have changed with the faults, and its slot must agree with the
    // identify reply. Other slots keep their values: new clamps apply from the next write or
    // recall.
    values_[kSlotIdentity] = ModelCode();
}

Faults VirtualProcessor::GetFaults() const {
    std::lock_guard state(stateLock_);
    return faults_;
}

std::uint16_t VirtualProcessor::Value(int slot) const {
    if (!ParamTable::IsSlot(slot)) return 0;
    std::lock_guard state(stateLock_);
    return values_[static_cast<std::size_t>(slot)];
}

// Sets the slot directly: read-only slots are accepted, clamps are not applied, a mode command
// recalls nothing and no frame is sent. An unknown slot is ignored.
void VirtualProcessor::SetValue(int slot, std::uint16_t value) {
    if (!ParamTable::IsSlot(slot)) return;
    std::lock_guard state(stateLock_);
    values_[static_cast<std::size_t>(slot)] = value;
}

SlotValues VirtualProcessor::Values() const {
    std::lock_guard state(stateLock_);
    return values_;
}

std::uint16_t VirtualProcessor::MemoryValue(int mode, int slot) const {
    if (!IsMode(mode) || !ParamTable::IsSlot(slot)) return 0;
    std::lock_guard state(stateLock_);
    return memories_[static_cast<std::size_t>(mode - 1)].values[static_cast<std::size_t>(slot)];
}

std::string VirtualProcessor::ModeName(int mode) const {
    if (!IsMode(mode)) return {};
    std::lock_guard state(stateLock_);
    return memories_[static_cast<std::size_t>(mode - 1)].name;
}

void VirtualProcessor::SetModeName(int mode, std::string name) {
    if (!IsMode(mode)) return;
    std::lock_guard state(stateLock_);
    memories_[static_cast<std::size_t>(mode - 1)].name = FitModeName(std::move(name));
}

int VirtualProcessor::CurrentMode() const {
    std::lock_guard state(stateLock_);
    return values_[kSlotCurrentMode];
}

void VirtualProcessor::SetLockTable(std::optional<LockTable> table) {
    std::lock_guard state(stateLock_);
    lockTable_ = table;
}

std::optional<LockTable> VirtualProcessor::GetLockTable() const {
    std::lock_guard state(stateLock_);
    return lockTable_;
}

std::uint64_t VirtualProcessor::ReceivedCount(std::uint8_t command) const {
    std::lock_guard state(stateLock_);
    return receivedCounts_[command];
}

std::uint64_t VirtualProcessor::ReceivedTotal() const {
    std::lock_guard state(stateLock_);
    return receivedTotal_;
}

std::vector<ReceivedFrame> VirtualProcessor::ReceivedLog() const {
    std::lock_guard state(stateLock_);
    return {log_.begin(), log_.end()};
}

// Needs stateLock_ held, as the handlers read and change the state without locking. They append
// finished frames to out, which the caller sends after releasing the lock.
void VirtualProcessor::Handle(std::uint8_t command, Payload payload,
                              std::vector<std::vector<std::uint8_t>>& out) {
    switch (command) {
        case kCmdIdentify:
            OnIdentify(out);
            break;
        case kCmdRecallMode:
            OnRecall(payload, out);
            break;
        case kCmdWriteParams:
            OnWrite(payload, out);
            break;
        case kCmdModeName:
            OnModeName(payload, out);
            break;
        case kCmdReadParams:
            OnRead(payload, out);
            break;
        case kCmdStoreMode:
            OnStore(payload, out);
            break;
        case kCmdFullDump:
            OnFullDump(out);
            break;
        default:  // a command the processor does not know goes unanswered
            break;
    }
}

// Sends the lock table first, if there is one, and then the model. The mask goes low byte first,
// so 0x00000102 is sent as 02 01 00 00, while the model code goes high byte first.
void VirtualProcessor::OnIdentify(std::vector<std::vector<std::uint8_t>>& out) {
    if (const auto table = ReportedLockTable()) {
        const std::uint32_t mask = table->mask;
        const std::uint8_t lock[] = {table->kind,
                                     table->limit,
                                     static_cast<std::uint8_t>(mask & 0xFFU),
                                     static_cast<std::uint8_t>((mask >> 8) & 0xFFU),
                                     static_cast<std::uint8_t>((mask >> 16) & 0xFFU),
                                     static_cast<std::uint8_t>((mask >> 24) & 0xFFU)};
        Emit(kCmdIdentify, lock, out);
    }
    std::vector<std::uint8_t> model;
    PutBigEndian16(model, ModelCode());
    model.insert(model.end(), {0, 0});
    Emit(kCmdIdentify, model, out);
}

void VirtualProcessor::OnRecall(Payload p, std::vector<std::vector<std::uint8_t>>& out) {
    // An empty payload or a number outside the modes gets no answer and changes nothing.
    if (p.empty() || !IsMode(p[0])) return;
    Recall(p[0]);
    Emit(kCmdRecallMode, p.first(1), out);
}

std::uint16_t VirtualProcessor::Clamped(int slot, std::uint16_t value) const {
    return StoredUnderClamps(faults_.clamps, slot, value);
}

void VirtualProcessor::OnWrite(Payload p, std::vector<std::vector<std::uint8_t>>& out) {
    // The echo, group by group: as sent, or with the value stored where a clamp changed it.
    std::vector<std::uint8_t> echo(p.begin(), p.end());
    // Groups are four bytes, slot then value, both high byte first. Bytes left over at the end are
    // not stored, but remain in the echo.
    for (std::size_t g = 0; g + 4 <= p.size(); g += 4) {
        const int slot = static_cast<int>(GetBigEndian16(&p[g]));
        const auto sent = static_cast<std::uint16_t>(GetBigEndian16(&p[g + 2]));
        // Unknown and read-only slots keep their state, yet their groups are still echoed as sent.
        if (!ParamTable::IsSlot(slot) || IsReadOnly(slot)) continue;
        const std::uint16_t value = Clamped(slot, sent);
        values_[static_cast<std::size_t>(slot)] = value;
        if (faults_.clampEchoesStored) {
            echo[g + 2] = static_cast<std::uint8_t>(value >> 8);
            echo[g + 3] = static_cast<std::uint8_t>(value & 0xFFU);
        }
        // The stored value decides, after any clamp: 0x603 recalls mode 3, while 0x600 itself
        // recalls nothing. Groups are applied in order, so the recall overwrites slots written
        // earlier in the frame, and later groups change the recalled values.
        if (slot == kSlotModeCommand && value > kRecallCommandBase &&
            IsMode(static_cast<int>(value - kRecallCommandBase))) {
            Recall(static_cast<int>(value - kRecallCommandBase));
        }
    }
    // The confirmation echoes the groups, so the program can match each value.
    if (!faults_.neverConfirm) Emit(kCmdWriteParams, echo, out);
}

void VirtualProcessor::OnModeName(Payload p, std::vector<std::vector<std::uint8_t>>& out) {
    if (p.empty() || !IsMode(p[0])) return;
    const int mode = p[0];
    Emit(kCmdModeName, ModeNamePayload(mode, memories_[static_cast<std::size_t>(mode - 1)].name),
         out);
}

// Slots are answered in the order asked, repeats included; unknown ones are left out of the reply,
// and an odd last byte is ignored.
void VirtualProcessor::OnRead(Payload p, std::vector<std::vector<std::uint8_t>>& out) {
    std::vector<int> slots;
    for (std::size_t g = 0; g + 2 <= p.size(); g += 2) {
        const int slot = static_cast<int>(GetBigEndian16(&p[g]));
        if (ParamTable::IsSlot(slot)) slots.push_back(slot);
    }
    // A group takes four bytes, so 62 of them make 248, under the limit of 250. A request for 63
    // slots is answered with two frames, of 62 groups and 1.
    EmitValues(slots, kMaxReadReplyGroups, out);
}

void VirtualProcessor::OnStore(Payload p, std::vector<std::vector<std::uint8_t>>& out) {
    if (p.empty() || !IsMode(p[0])) return;
    // The copy includes the number of the active mode, which may differ from the memory's own;
    // Recall sets that slot itself, so it does no harm. The memory's name stays as it was.
    memories_[static_cast<std::size_t>(p[0] - 1)].values = values_;
    Emit(kCmdStoreMode, p.first(1), out);
}

void VirtualProcessor::OnFullDump(std::vector<std::vector<std::uint8_t>>& out) {
    if (faults_.ignoreDump) return;
    std::array<int, kSlotCount> slots{};
    for (int s = 0; s < kSlotCount; ++s) slots[static_cast<std::size_t>(s)] = s;
    EmitValues(slots, kDumpGroupsPerFrame, out);
}

// Needs stateLock_ held and a valid mode, which the callers check, since it is used as an index.
void VirtualProcessor::Recall(int mode) {
    const SlotValues& stored = memories_[static_cast<std::size_t>(mode - 1)].values;
    for (int s = 0; s < kSlotCount; ++s) {
        // The model code never changes, and the mode command slot keeps the command just given.
        if (s == kSlotIdentity || s == kSlotModeCommand) continue;
        // A clamped slot holds at most its limit, whatever brought the value.
        values_[static_cast<std::size_t>(s)] = Clamped(s, stored[static_cast<std::size_t>(s)]);
    }
    // Set after the loop, which copies whatever number was stored in the memory.
    values_[kSlotCurrentMode] = static_cast<std::uint16_t>(mode);
}

int VirtualProcessor::DrawLatencyMs() {
    std::lock_guard state(stateLock_);
    const int low = faults_.latencyMs;
    const int high = faults_.latencyMaxMs;
    // A maximum at or below the minimum means a fixed latency. Otherwise both ends are included:
    // for 20 to 22, Pick(3) gives 0, 1 or 2 and so 20, 21 or 22.
    if (high <= low) return low;
    return low + static_cast<int>(dice_.Pick(static_cast<std::size_t>(high - low + 1)));
}

std::uint16_t VirtualProcessor::ModelCode() const {
    return faults_.wrongModel.value_or(kSimModel);
}

// With the locked-mode fault the active mode is added to a copy of the table, or to a default one
// if none is set; lockTable_ itself stays unchanged. For mode 3 the limit is raised to at least 3
// and bit 3 of the mask is set.
std::optional<LockTable> VirtualProcessor::ReportedLockTable() const {
    if (!faults_.lockedMode) return lockTable_;
    LockTable table = lockTable_.value_or(LockTable{});
    const unsigned mode = values_[kSlotCurrentMode];
    table.limit = static_cast<std::uint8_t>(std::max<unsigned>(table.limit, std::min(mode, 255U)));
    // The remainder keeps the shift below the 32 bits of the mask.
    table.mask |= 1U << (mode % 32);
    return table;
}

// Splits the slots over read replies in their given order: five slots at two per frame give frames
// of 2, 2 and 1 groups. Slots must be valid, as they index values_ unchecked, and perFrame must be
// at least 1, or the loop would not advance.
void VirtualProcessor::EmitValues(std::span<const int> slots, std::size_t perFrame,
                                  std::vector<std::vector<std::uint8_t>>& out) {
    std::size_t at = 0;
    do {
        const std::size_t count = std::min(perFrame, slots.size() - at);
        std::vector<std::uint8_t> payload;
        payload.reserve(count * 4);
        for (std::size_t k = at; k < at + count; ++k) {
            PutBigEndian16(payload, static_cast<unsigned>(slots[k]));
            PutBigEndian16(payload, values_[static_cast<std::size_t>(slots[k])]);
        }
        // A read of nothing but unknown slots is still answered, with no groups.
        Emit(kCmdReadParams, payload, out);
        at += count;
    } while (at < slots.size());
}

bool VirtualProcessor::PassInbound(std::vector<std::uint8_t>& frame) {
    if (dice_.Roll(faults_.inboundDropProbability)) return false;
    // Inverting all eight bits of one randomly picked byte means it is sure to differ from what
    // was sent. The frame must not be empty, as its size is the range for the pick.
    if (dice_.Roll(faults_.inboundCorruptProbability)) frame[dice_.Pick(frame.size())] ^= 0xFFU;
    return true;
}

void VirtualProcessor::Emit(std::uint8_t command, Payload payload,
                            std::vector<std::vector<std::uint8_t>>& out) {
    // Silence is tested before the dice are rolled, so frames held back this way do not advance
    // the random sequence.
    if (faults_.silent) return;
    if (dice_.Roll(faults_.dropProbability)) return;
    std::vector<std::uint8_t> frame = BuildFrame(command, payload);
    if (dice_.Roll(faults_.corruptProbability)) frame[dice_.Pick(frame.size())] ^= 0xFFU;
    out.push_back(std::move(frame));
}

void VirtualProcessor::Log(std::uint8_t command, Payload payload) {
    ++receivedCounts_[command];
    ++receivedTotal_;
    // Only the oldest log entry is given up when the log is full; the counters above still include
    // it.
    if (log_.size() == kLogCapacity) log_.pop_front();
    log_.push_back(ReceivedFrame{command, {payload.begin(), payload.end()}});
}

}  // namespace qv
