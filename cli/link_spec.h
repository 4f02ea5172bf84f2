#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// Where the headless client finds the processor, from --link.
struct LinkSpec {
    enum class Kind { Sim, Tcp };
    Kind kind = Kind::Sim;
    std::string host;        // Tcp
    std::uint16_t port = 0;  // Tcp
};

// "sim" or "tcp:HOST[:PORT]" (port 1010 when omitted). Anything else gives nothing and a reason:
// the USB, serial, Bluetooth and network-discovery links are not offered by this client yet.
std::optional<LinkSpec> ParseLinkSpec(const std::string& text, std::string& error);

}  // namespace qv
