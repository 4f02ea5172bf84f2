#include "link/write_tracking.h"

namespace qv {
namespace {

constexpr std::uint8_t kGiveUpAfter = 10;  // retries counted before the eleventh and last send
// Sends an echo of another value than the one sent counts for: a processor that stores another
// value than it is sent (it clamps) answers so every time, and its slot is read back after three
// sends rather than eleven.
constexpr std::uint8_t kMismatchCounts = 4;

}  // namespace

void NoteSending(Slot& slot, std::uint16_t value) {
    if (slot.sent.exchange(value) != value) slot.retry = 0;
}

bool CountSend(LinkContext& link, int index, std::uint16_t value) {
    Slot& slot = link.table[index];
    // Confirmed already: the count was cleared with the mark.
    if (!slot.IsPending()) return false;
    if (slot.retry.fetch_add(1) < kGiveUpAfter) return false;
    slot.retry = 0;
    slot.pending = 0;
    // Only the value sent is given up: one the user set meanwhile gets sends of its own.
    if (slot.Low16() != value) {
        slot.pending = 1;
        return false;
    }
    // What the processor holds now is unknown: ask, and show its answer.
    slot.readRequest = 1;
    if (link.writeGivenUp) link.writeGivenUp(index);
    return true;
}

void ConfirmWrite(LinkContext& link, int index, std::uint16_t value) {
    Slot& slot = link.table[index];
    // Only an echo of the value last sent confirms: an echo of an older send may arrive after a
    // newer value went out (A, then B, then A again: A's late echo must not end B's write).
    if (slot.sent.load() != value) {
        if (slot.IsPending() && slot.retry.load() < kGiveUpAfter) {
            slot.retry.fetch_add(kMismatchCounts);
        }
        return;
    }
    slot.held = value;
    slot.retry = 0;
    // A slot changed again since it was sent stays pending and goes out once more.
    if (slot.Low16() != value) return;
    slot.pending = 0;
    // The user interface may have stored a new value between the comparison and the clearing;
    // its mark was cleared with the old one's, so it is set again.
    if (slot.Low16() != value) {
        slot.pending = 1;
        return;
    }
    slot.retry = 0;
    if (link.writeConfirmed) link.writeConfirmed(index);
}

}  // namespace qv
