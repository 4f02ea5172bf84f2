/*
 * Turns the text of --link into a link the client can open, or into a reason for the user. Known
 * kinds that cannot be opened yet get a different message from unknown text.
 */
#include "cli/link_spec.h"

#include <charconv>

#include "link/network/tcp_transport.h"

namespace qv {
namespace {

bool IsPlannedLink(const std::string& text) {
    return text == "usb" || text == "net" || text.starts_with("serial:") || text.starts_with("bt:");
}

}  // namespace

std::optional<LinkSpec> ParseLinkSpec(const std::string& text, std::string& error) {
    if (text == "sim") return LinkSpec{LinkSpec::Kind::Sim, {}, 0};
    if (text.starts_with("tcp:")) {
        std::string host = text.substr(4);
        unsigned port = kModulePort;
        // The last colon splits host from port: tcp:HOST:2000 gives HOST and 2000. Without one the
        // default port stays.
        if (const auto colon = host.rfind(':'); colon != std::string::npos) {
            const std::string digits = host.substr(colon + 1);
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), port);
            // The end pointer must reach the last character, so "80x" is refused. Parsing into an
            // unsigned lets 70000 be seen as too large before the cast to 16 bits.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
                port == 0 || port > 65535) {
                error = "bad port in --link " + text;
                return std::nullopt;
            }
            host.resize(colon);
        }
        if (host.empty()) {
            error = "--link tcp: needs a host, e.g. tcp:127.0.0.1:1010";
            return std::nullopt;
        }
        return LinkSpec{LinkSpec::Kind::Tcp, host, static_cast<std::uint16_t>(port)};
    }
    if (IsPlannedLink(text)) {
        error = "the link '" + text +
                "' is not available in this client yet; use --link sim or "
                "--link tcp:HOST[:PORT]";
        return std::nullopt;
    }
    error = "unknown link '" + text + "'; use sim or tcp:HOST[:PORT]";
    return std::nullopt;
}

}  // namespace qv
