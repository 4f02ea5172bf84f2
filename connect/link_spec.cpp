/*
 * Turns the text of a link choice into a LinkSpec, first by whole words, then by prefix. Prefixed
 * forms go to a helper that parses the rest and fills in the fields its kind uses. A failure comes
 * back as an empty result, with the reason left in error.
 */
#include "connect/link_spec.h"

#include <charconv>

#include "link/network/tcp_transport.h"
#include "link/serial/serial_connector.h"

namespace qv {
namespace {

// Needs text that begins with "tcp:", since the first four characters are dropped unchecked.
std::optional<LinkSpec> ParseTcp(const std::string& text, std::string& error) {
    std::string host = text.substr(4);
    unsigned port = kModulePort;
    // The last colon splits host from port; without one, kModulePort stays.
    if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        const std::string digits = host.substr(colon + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // from_chars stops at the first non-digit, so the end check turns away "80x". The range
        // check keeps the later 16-bit cast from wrapping: 65537 would become 1.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            port == 0 || port > 65535) {
            error = "bad port in --link " + text;
            return std::nullopt;
        }
        host.resize(colon);
    }
    // Tested after the split, so "tcp::1010" is refused too.
    if (host.empty()) {
        error = "--link tcp: needs a host, e.g. tcp:127.0.0.1:1010";
        return std::nullopt;
    }
    LinkSpec spec;
    spec.kind = LinkSpec::Kind::Tcp;
    spec.host = host;
    spec.port = static_cast<std::uint16_t>(port);
    return spec;
}

std::optional<LinkSpec> ParsePort(LinkSpec::Kind kind, std::string_view target,
                                  std::string& error) {
    const std::optional<SerialTarget> parsed = ParseSerialTarget(target, error);
    if (!parsed) return std::nullopt;
    LinkSpec spec;
    spec.kind = kind;
    spec.path = parsed->path;
    spec.baudRate = parsed->baudRate;
    return spec;
}

}  // namespace

std::optional<LinkSpec> ParseLinkSpec(const std::string& text, std::string& error) {
    // Whole-text matches: "USB" falls through to the error.
    if (text == "sim") return LinkSpec::Simulator();
    if (text == "usb") return LinkSpec{LinkSpec::Kind::Usb, {}, 0, {}, {}};
    if (text == "net") return LinkSpec{LinkSpec::Kind::Net, {}, 0, {}, {}};
    if (text.starts_with("tcp:")) return ParseTcp(text, error);
    // 7 is the length of "serial:"; the view points into text, which outlives the call.
    if (text.starts_with("serial:"))
        return ParsePort(LinkSpec::Kind::Serial, std::string_view(text).substr(7), error);
    if (text.starts_with("bt:"))
        return ParsePort(LinkSpec::Kind::Bluetooth, std::string_view(text).substr(3), error);
    error = "unknown link '" + text +
            "'; use sim, usb, serial:PATH[@BAUD], bt:PATH[@BAUD], net or tcp:HOST[:PORT]";
    return std::nullopt;
}

const char* LinkSpecHelp() {
    return "usb                 the processor's USB device (the default)\n"
           "serial:PATH[@BAUD]  that serial port, 128000 bit/s unless given\n"
           "bt:PATH[@BAUD]      that Bluetooth serial port (e.g. /dev/rfcomm0)\n"
           "net                 finds the WiFi module (broadcasts on the local network)\n"
           "tcp:HOST[:PORT]     a WiFi module at a known address (port 1010)\n"
           "sim                 the built-in virtual processor";
}

}  // namespace qv
