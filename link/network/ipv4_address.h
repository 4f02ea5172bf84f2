#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// IPv4 addresses are kept as 32-bit numbers in host order (192.168.1.5 = 0xC0A80105).
std::string FormatIpv4(std::uint32_t address);
std::optional<std::uint32_t> ParseIpv4(std::string_view dotted);

// The address of host `last` in the /24 that holds `address`.
constexpr std::uint32_t HostInSubnet(std::uint32_t address, std::uint8_t last) {
    return (address & 0xFFFFFF00U) | last;
}

}  // namespace qv
