#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_context.h"

namespace qv {

// Appends received bytes and acts on every complete frame among them: stores reported values,
// confirms writes, fills mode names and the reply state, and hands the reply semaphore to a
// waiting link thread. Runs on the receive thread of the active transport.
void ParseReceived(LinkContext& link, const std::uint8_t* data, std::size_t n);

// Acts on one frame whose CRC has been checked.
void HandleReply(LinkContext& link, const std::uint8_t* frame);

}  // namespace qv
