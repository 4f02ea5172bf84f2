#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

// Used when this computer shows no usable address: the sweep then covers 192.168.1.1..254.
inline constexpr std::uint32_t kFallbackLocalAddress = 0xC0A80102;  // 192.168.1.2

// One IPv4 address of one network interface, as the system lists them.
struct InterfaceAddress {
    std::string name;
    std::uint32_t address = 0;  // host order
    bool up = false;
    bool loopback = false;
    bool wireless = false;
};

// The first address of an interface that is up and not loopback, a wireless one before any
// other (the WiFi module is reached through the wireless network when there is one); the
// fallback when there is none.
std::uint32_t ChooseLocalAddress(std::span<const InterfaceAddress> interfaces);

// This computer's IPv4 interfaces in the system's order.
std::vector<InterfaceAddress> ListInterfaceAddresses();

// This computer's address for the sweep of its /24.
std::uint32_t FindLocalAddress();

}  // namespace qv
