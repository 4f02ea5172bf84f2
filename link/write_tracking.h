#pragma once

#include <cstdint>

#include "link/link_context.h"

namespace qv {

// The life of a slot's pending write, kept in this one place: the write batch counts every send,
// reply 3 confirms, and a value the processor never confirms is given up after its eleventh send.
//
// Sends are counted per value: a value other than the one last sent starts its own count, and a
// confirmation of the value last sent starts it again (the link carried it). So while the user
// drags a slot, the confirmations of the older values keep the newest one's eleven sends intact.
// A slot given up is read back from the processor, so every page shows what the processor holds.

// Link thread, while a write batch is built: `value` goes out for `slot` next.
void NoteSending(Slot& slot, std::uint16_t value);

// Link thread, once the frame carrying `value` for slot `index` went out: counts the send and
// gives the slot up after the eleventh send of that value. True when it was given up.
bool CountSend(LinkContext& link, int index, std::uint16_t value);

// Receive thread: reply 3 echoed `value` for slot `index`. The write ends when that is the value
// last sent and still the slot's value; a value set since stays pending and goes out once more.
// An echo of another value than the one last sent (a late echo of an older send, or a processor
// that keeps another value than it was sent) confirms nothing and brings the slot's read-back
// closer.
void ConfirmWrite(LinkContext& link, int index, std::uint16_t value);

}  // namespace qv
