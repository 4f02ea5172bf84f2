#include "link/parser.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "link/slot_values.h"
#include "link/write_tracking.h"

namespace qv {
namespace {

using Payload = std::span<const std::uint8_t>;

// Reply 0: either the lock table (p0 = 1 or 2) or the model code. A reply too short for its
// fields tells nothing.
void OnIdentify(LinkContext& link, Payload p) {
    if (p.empty()) return;
    if (p[0] == 1 || p[0] == 2) {
        if (p.size() < 6) return;
        link.reply.LockLimit = p[1];
        link.reply.LockMask = std::uint32_t{p[2]} | (std::uint32_t{p[3]} << 8) |
                              (std::uint32_t{p[4]} << 16) | (std::uint32_t{p[5]} << 24);
        return;
    }
    if (p.size() < 2) return;
    link.reply.DeviceModel = (p[0] << 8) | p[1];
}

// Replies 3 and 6 carry (index, value) groups; a trailing partial group is ignored.
template <typename Fn>
void ForEachGroup(Payload p, Fn&& fn) {
    for (std::size_t g = 0; g + 4 <= p.size(); g += 4) {
        fn(static_cast<int>(GetBigEndian16(&p[g])), GetBigEndian16(&p[g + 2]));
    }
}

void OnWriteConfirmed(LinkContext& link, Payload p) {
    ForEachGroup(p, [&](int index, unsigned value) {
        if (ParamTable::IsSlot(index)) ConfirmWrite(link, index, static_cast<std::uint16_t>(value));
    });
}

void OnValues(LinkContext& link, Payload p) {
    ForEachGroup(p, [&](int index, unsigned value) {
        if (!ParamTable::IsSlot(index)) return;
        Slot& slot = link.table[index];
        // A slot whose new value is still on its way to the processor keeps it: the report is
        // older than the user's edit, which is still written. It counts as read all the same,
        // except for a background verification that found the table right: nothing to show.
        const bool verifying = slot.verifying.exchange(0) != 0;
        const bool changed = TakeReported(slot, static_cast<std::uint16_t>(value));
        if (changed || !verifying) slot.received = 1;
        if (link.valueRead) link.valueRead(index, static_cast<std::uint16_t>(value));
        if (index == kSlotCurrentMode &&
            static_cast<std::int32_t>(value) <= link.reply.LockLimit.load()) {
            link.reply.ModeLocked =
                static_cast<std::int32_t>((link.reply.LockMask.load() >> (value % 32)) & 1U);
        }
    });
}

// Reply 4: a mode number and its name, one byte per character, padded by the processor with
// blanks or bytes above 'z' that are trimmed off the end (the first character always stays).
void OnModeName(LinkContext& link, Payload p) {
    if (p.empty()) return;
    const int mode = p[0];
    // Mode numbers run from 1; a name for "mode 0" belongs to no memory.
    if (mode == 0) return;
    std::array<char16_t, kModeNameLength> name{};
    const std::size_t count = std::min(p.size() - 1, kModeNameLength);
    for (std::size_t i = 0; i < count; ++i) name[i] = p[1 + i];
    for (std::size_t i = kModeNameLength - 1; i >= 1; --i) {
        if (name[i] > u'z' || name[i] <= u' ') {
            name[i] = 0;
        } else {
            break;
        }
    }
    link.modeNames.Store((mode - 1) % kModeCount + 1, name);
    Slot& command = link.table[kSlotModeCommand];
    command.value = mode;
    command.received = 1;
    command.pending = 0;
}

void OnModuleText(LinkContext& link, Payload p) {
    // The last two bytes end the module's line.
    if (p.size() <= 2 || !link.moduleText) return;
    link.moduleText(std::string_view(reinterpret_cast<const char*>(p.data()), p.size() - 2));
}

}  // namespace

void HandleReply(LinkContext& link, const std::uint8_t* frame) {
    const std::uint8_t cmd = frame[2];
    const Payload payload(frame + 3, ReceivedFrameLength(frame) - kFrameOverhead);

    link.state.MissCount = 0;
    link.state.LastRxTick = link.Now();
    switch (cmd) {
        case kCmdIdentify:
            OnIdentify(link, payload);
            break;
        case kCmdRecallMode:
            link.reply.RecallAck = 1;
            break;
        case kCmdWriteParams:
            OnWriteConfirmed(link, payload);
            break;
        case kCmdModeName:
            OnModeName(link, payload);
            break;
        case kCmdReadParams:
            OnValues(link, payload);
            break;
        case kCmdStoreMode:
            link.reply.StoreAck = 17;
            break;
        case kCmdModuleText:
            OnModuleText(link, payload);
            break;
        default:
            break;
    }
    // Only a waiting link thread is woken: a stray reply must not end a wait that starts later.
    link.state.Replies.OnReply();
}

void ParseReceived(LinkContext& link, const std::uint8_t* data, std::size_t n) {
    // Only the receive thread parses, so one reusable buffer per thread avoids an allocation per
    // chunk.
    thread_local std::vector<std::uint8_t> frames;
    frames.clear();
    link.rx.Feed(Payload(data, n), frames);
    for (std::size_t at = 0; at < frames.size(); at += ReceivedFrameLength(&frames[at])) {
        HandleReply(link, &frames[at]);
    }
}

}  // namespace qv
