#pragma once

#include <cstdint>

#include "link/link_context.h"

namespace qv {

// Start value of the batch routines that continues at the kept cursor.
inline constexpr int kContinueAtCursor = 0xFFFF;

// The user interface's only write path into the table: stores the value, marks it for writing and,
// while "Joint" is on, mirrors it onto the paired slot and asks the main window to show that one.
void SetParam(LinkContext& link, int slot, std::int32_t value);

// The mirror step of "Joint": `slot` takes the value of its joined partner, is marked for writing,
// and the main window is asked to show it. `slot` must be a slot of the table.
void MirrorSlot(LinkContext& link, int slot, std::int32_t value);

// Sends one write frame with up to maxCount (at most 24) pending slots, starting at `start` or at
// the write cursor. A value is sent at most eleven times without a confirmation; then the slot is
// given up and read back (write_tracking.h). Returns the number of slots sent; nothing is sent
// when none is pending.
int SendWriteBatch(LinkContext& link, int start, int maxCount);

// Sends one read frame for up to maxCount (at most 25) slots that have not been received, starting
// at `start` or at the read cursor. Returns the number of slots asked for; nothing is sent for
// none.
int SendReadBatch(LinkContext& link, int start, int maxCount);

}  // namespace qv
