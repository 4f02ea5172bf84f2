// The full read that fills the parameter table after a connection, and the mode-name reading.
#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/param_sync.h"
#include "link/send_frame.h"
#include "link/slot_values.h"

namespace qv {

using namespace link_times;

namespace {

constexpr int kDumpAcceptedAbove = 10;  // received slots that show the dump is coming
constexpr int kDumpEnough = 265;

}  // namespace

// Asks the processor to send everything by itself. False when it did not start sending.
bool LinkEngine::DumpPhase() {
    const std::uint8_t zero = 0;
    bool started = false;
    for (int attempt = 1; attempt <= kDumpAttempts && Running(); ++attempt) {
        SendFrame(link_, kCmdFullDump, std::span(&zero, 1));
        Pause(kDumpSettle);
        if (link_.table.CountReceived() > kDumpAcceptedAbove) {
            started = true;
            break;
        }
        if (!TransportAlive()) return false;
    }
    if (!started) return false;
    int shown = 0;
    for (int round = 0; round < kDumpRounds && Running(); ++round) {
        const int count = link_.table.CountReceived();
        if (count > shown) {
            shown = count;
            MoveProgress(count);
        }
        if (count >= kDumpEnough) break;
        Pause(kDumpRoundPause);
    }
    return true;
}

// Asks for every slot still missing, in batches. False when the link went down.
bool LinkEngine::BatchPhase() {
    LinkState& s = link_.state;
    link_.ReadCursor = 0;
    int shown = 0;
    for (int pass = 0; pass < kBatchPasses; ++pass) {
        int counted = 0;
        for (int i = 0; i < kSlotCount && s.LinkUp() != 0 && Running(); ++i) {
            if (link_.table[i].IsReceived()) {
                ++counted;
                continue;
            }
            ReplyWait wait(s.Replies);
            SendReadBatch(link_, kContinueAtCursor, 32);
            if (counted > shown) {
                shown = counted;
                MoveProgress(counted);
            }
            WaitReply(wait, s.ReadWait.load());
        }
        MoveProgress(link_.table.CountReceived());
        if (s.LinkUp() == 0 || !Running()) return false;
        Pause(kBatchPassPause);
    }
    return true;
}

LinkEngine::ReadResult LinkEngine::ReadAll() {
    for (int i = 0; i < kSlotCount; ++i) {
        link_.table[i].received = 0;
        link_.table[i].retry = 0;
    }
    Identify();
    if (link_.reply.ModeLocked.load() == 1) {
        Notify(Txt::UnableToReadEncryptedMode);
        return ReadResult::kLocked;
    }
    ShowProgress(kSlotCount, Txt::ReadDeviceData);
    // The network's module cannot forward a dump; it reads in batches only. A processor that
    // never starts its dump is read in batches all the same, so the table is not left unread.
    if (link_.state.LinkMode.load() != kLinkNetwork && !DumpPhase() && !TransportAlive()) {
        // Nothing else would take the progress window away.
        HideProgress();
        return ReadResult::kFailed;
    }
    if (!BatchPhase()) {
        HideProgress();
        if (Running()) Notify(Txt::ReadDataFailed);
        return ReadResult::kLinkLost;
    }
    Pause(kReadAllEndPause);
    HideProgress();
    // Slots the processor never reported show what the table had, not what it holds: the host
    // is told, and whatever needed the whole table fails.
    const int unread = link_.table.CountUnread();
    if (unread > 0) {
        if (Running()) Host().ReadIncomplete(unread);
        return ReadResult::kFailed;
    }
    return ReadResult::kRead;
}

// A refused read of a locked mode still goes on to refresh the display with what is there.
LinkEngine::ReadResult LinkEngine::ReadAllAndShow() {
    const ReadResult read = ReadAll();
    // What was read of a table read in part is shown all the same.
    if (read == ReadResult::kLinkLost) return read;
    ShowAll();
    return read;
}

void LinkEngine::ShowAll() {
    HideProgress();
    ShowProgress(kSlotCount, Txt::UpdateDisplayData);
    Pause(kShowStartPause);
    for (int i = 0; i < kSlotCount; ++i) {
        ShowIfReceived(i);
        if (i % 5 == 1) MoveProgress(i);
    }
    Host().PostMessage(WM_LINK_NOTIFY, kNotifyRefreshDone1, 0);
    Host().PostMessage(WM_LINK_NOTIFY, kNotifyRefreshDone2, 0);
    Pause(kShowEndPause);
    HideProgress();
}

namespace {

// True when the processor may hold a value this program sent for the slot: the edit itself went
// out (its echo was lost with the link), or the value the processor holds is the last one sent.
// Either way the change is the program's own, and the edit is written again.
bool WentOut(const Slot& slot, std::int32_t held) {
    const std::int32_t sent = slot.sent.load();
    return sent == static_cast<std::int32_t>(slot.Low16()) || sent == held;
}

}  // namespace

void LinkEngine::SettleEditsAfterOutage(const std::vector<std::int32_t>& heldBefore) {
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = link_.table[i];
        const std::int32_t held = slot.held.load();
        if (!slot.IsPending() || !slot.IsReceived() ||
            held == heldBefore[static_cast<std::size_t>(i)] || WentOut(slot, held)) {
            continue;
        }
        // The processor changed the slot while the link was down (a mode recalled on the unit,
        // another program): its value wins over the edit, which it never saw, and is shown
        // before the write pass could send the edit. An edit made from now on is written.
        slot.pending = 0;
        TakeReported(slot, static_cast<std::uint16_t>(held));
        slot.received = 1;
    }
}

void LinkEngine::ReadModeNames(int currentMode) {
    auto ask = [this](int mode) {
        const auto n = static_cast<std::uint8_t>(mode);
        SendFrame(link_, kCmdModeName, std::span(&n, 1));
        Pause(kModeNamePause);
    };
    for (int n = 1; n <= kModeCount && Running(); ++n) {
        link_.modeNames.ClearReceived(n);
        ask(n);
    }
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= kModeCount && Running(); ++n) {
            if (!link_.modeNames.Received(n)) ask(n);
        }
    }
    if (currentMode > 0 && Running()) ask(currentMode);
    SendReadRequest(kSlotCurrentMode);
}

}  // namespace qv
