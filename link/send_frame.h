#pragma once

#include <cstdint>
#include <span>

#include "link/link_context.h"

namespace qv {

// Builds one frame and hands it to the current transport. Before that, the reply watchdog counts a
// miss when no frame has been accepted for the reply time-out; a miss counted while the count has
// already reached the limit starts the count again and reports the link down to the engine. Link
// thread only. True when the transport took the bytes; false when there is none or it could not
// (the frame is then lost).
bool SendFrame(LinkContext& link, std::uint8_t cmd, std::span<const std::uint8_t> payload);

}  // namespace qv
