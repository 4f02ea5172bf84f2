#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_context.h"

namespace qv {

// Appends received bytes and acts on every complete frame among them: stores reported values,
// confirms writes, fills mode names and the reply state, and hands each reply to an open reply
// wait. The link engine calls it for the bytes its transport reports, on that transport's
// receive thread.
void ParseReceived(LinkContext& link, const std::uint8_t* data, std::size_t n);

// Acts on one frame whose CRC has been checked.
void HandleReply(LinkContext& link, const std::uint8_t* frame);

}  // namespace qv
