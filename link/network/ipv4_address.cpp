/*
 * Converts between host-order numbers and dotted text by way of the network-order in_addr that the
 * system calls use.
 */
#include "link/network/ipv4_address.h"

#include <arpa/inet.h>

namespace qv {

std::string FormatIpv4(std::uint32_t address) {
    in_addr a{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

std::optional<std::uint32_t> ParseIpv4(std::string_view dotted) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(dotted);
    in_addr a{};
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
    return ntohl(a.s_addr);
}

}  // namespace qv
