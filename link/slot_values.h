#pragma once

#include <cstdint>

#include "link/param_table.h"

namespace qv {

// The two writers of a slot's value from outside the link thread's own bookkeeping: the user's
// edits and the values the processor reports. They meet without a lock, so each is written so
// that the other cannot undo it:
//   - an edit bumps the slot's edit count to odd, stores the value, marks the slot pending and
//     bumps the count back to even;
//   - a reported value is stored only into a slot that is neither pending nor being edited, by a
//     compare-exchange on the value it saw, and is handed back when an edit began meanwhile.
// So an edit is never replaced by an older value from the processor, and never written back as
// that value.

// The user's value (SetParam, "Joint", a loaded preset, a recall's mode command), marked for
// writing.
void StoreEdit(Slot& slot, std::int32_t value);

// The processor's value for a slot it reported, unless an edit of the slot is pending or under
// way (the edit is newer and still to be written). Notes it as the value the processor holds
// either way. True when the table took it and it changed the slot's value.
bool TakeReported(Slot& slot, std::uint16_t value);

}  // namespace qv
