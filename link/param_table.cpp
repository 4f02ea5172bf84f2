/*
 * Resets and counts slot marks one atomic at a time, so a concurrent reader can see a half-reset
 * table.
 */
#include "link/param_table.h"

namespace qv {

void ParamTable::Clear() {
    for (Slot& s : slots_) {
        s.value = 0;
        s.retry = 0;
        // Not 0, which is a value that can be sent.
        s.sent = Slot::kNothingSent;
        s.received = 0;
        s.pending = 0;
        s.readRequest = 0;
        s.held = Slot::kNothingHeld;
        s.verifying = 0;
    }
}

void ParamTable::ClearReceived() {
    for (Slot& s : slots_) s.received = 0;
}

int ParamTable::CountReceived() const {
    int count = 0;
    for (const Slot& s : slots_) count += s.IsReceived() ? 1 : 0;
    return count;
}

}  // namespace qv
