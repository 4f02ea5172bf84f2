#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// Where the headless client finds the processor, from --link.
struct LinkSpec {
    enum class Kind { Sim, Tcp, Usb, Serial, Bluetooth, Net };
    Kind kind = Kind::Sim;
    std::string host;                      // Tcp
    std::uint16_t port = 0;                // Tcp
    std::string path;                      // Serial, Bluetooth
    std::optional<std::int32_t> baudRate;  // Serial, Bluetooth; the default bit rate when empty
};

// "sim", "tcp:HOST[:PORT]" (port 1010 when omitted), "usb", "serial:PATH[@BAUD]",
// "bt:PATH[@BAUD]" or "net". Anything else gives nothing and a reason.
std::optional<LinkSpec> ParseLinkSpec(const std::string& text, std::string& error);

}  // namespace qv
