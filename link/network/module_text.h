#pragma once

#include <cstddef>
#include <cstdint>

#include "link/network/network_state.h"

namespace qv {

// Hexadecimal digits (either case) build the number four bits at a time; a blank counts as a
// zero digit; every other character is skipped. More than eight digits keep the last eight.
std::uint32_t ParseHex(const char* text, std::size_t n);

// Takes one text of the WiFi module (by UDP, or inside a frame with reply 87): "Get_IP:" with the
// module's address in hex, or "Get_LinkIP:" with the address of its linked client. Other texts
// change nothing.
void ParseModuleText(NetworkState& net, const char* text, std::size_t n);

}  // namespace qv
