/*
 * Starts the context on the platform's tick counter, so Now() works at once.
 */
#include "link/link_context.h"

#include "platform/os/ticks.h"

namespace qv {

LinkContext::LinkContext() : tick(&TickCount) {}

}  // namespace qv
