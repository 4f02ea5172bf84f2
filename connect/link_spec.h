#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// Which link to build: the one the settings name (the desktop program), one the user named (the
// client's --link), or the built-in virtual processor.
struct LinkSpec {
    enum class Kind { Settings, Sim, Tcp, Usb, Serial, Bluetooth, Net };
    Kind kind = Kind::Settings;
    std::string host;                      // Tcp
    std::uint16_t port = 0;                // Tcp
    std::string path;                      // Serial, Bluetooth
    std::optional<std::int32_t> baudRate;  // Serial, Bluetooth; the link's bit rate when empty

    static LinkSpec FromSettings() { return {}; }
    static LinkSpec Simulator() { return {Kind::Sim, {}, 0, {}, {}}; }
};

// "sim", "tcp:HOST[:PORT]" (port 1010 when omitted), "usb", "serial:PATH[@BAUD]",
// "bt:PATH[@BAUD]" or "net". Anything else gives nothing and a reason.
std::optional<LinkSpec> ParseLinkSpec(const std::string& text, std::string& error);

// The forms ParseLinkSpec takes, one per line, for a help text.
const char* LinkSpecHelp();

}  // namespace qv
