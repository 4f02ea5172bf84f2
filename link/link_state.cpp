/*
 * Copies one link type's waits into the shared atomics field by field, not as one unit.
 */
#include "link/link_state.h"

namespace qv {

void LinkState::ApplyTiming(const LinkTiming& t) {
    ReadWait = t.ReadWait;
    BulkWriteWait = t.BulkWriteWait;
    WriteWait = t.WriteWait;
    ReplyTimeout = t.ReplyTimeout;
    MissLimit = t.MissLimit;
}

}  // namespace qv
