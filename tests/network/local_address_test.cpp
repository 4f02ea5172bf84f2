/*
 * Checks how this computer's own address is picked from a list of network interfaces, using
 * made-up lists with known results, and then asks for the address of the machine the test runs on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/network/local_address.h"

namespace qv {
namespace {

// Takes wireless before loopback, the reverse of the order in InterfaceAddress, so that wired and
// wireless entries can leave out the last flag.
InterfaceAddress If(std::string name, std::uint32_t address, bool up, bool wireless = false,
                    bool loopback = false) {
    return InterfaceAddress{std::move(name), address, up, loopback, wireless};
}

struct Case {
    const char* what;
    std::vector<InterfaceAddress> interfaces;
    std::uint32_t expected;
};

TEST(ChooseLocalAddress, PrefersWirelessThenFirstUpNonLoopback) {
    const InterfaceAddress lo = If("lo", 0x7F000001, true, false, true);
    const InterfaceAddress eth0 = If("eth0", 0x0A000005, true);
    const InterfaceAddress eth1 = If("eth1", 0xC0A80007, true);
    const InterfaceAddress wlan = If("wlan0", 0xC0A80142, true, true);
    const InterfaceAddress wlanDown = If("wlan1", 0xC0A80242, false, true);
    const InterfaceAddress ethDown = If("eth2", 0x0A000009, false);
    // Order in the list matters only among equals: eth0 wins over eth1 by coming first, yet wlan0
    // wins from behind eth0.
    const Case cases[] = {
        {"nothing at all", {}, kFallbackLocalAddress},
        {"loopback only", {lo}, kFallbackLocalAddress},
        {"interfaces that are down", {ethDown, wlanDown}, kFallbackLocalAddress},
        {"first wired", {lo, eth0, eth1}, 0x0A000005},
        {"wireless after wired", {lo, eth0, wlan}, 0xC0A80142},
        {"wireless down", {wlanDown, eth1}, 0xC0A80007},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseLocalAddress(c.interfaces), c.expected) << c.what;
}

TEST(FindLocalAddress, NeverNamesLoopback) {
    const std::uint32_t address = FindLocalAddress();
    EXPECT_NE(address, 0U);
    // The top byte is the first number of the dotted address; 127 covers the whole loopback range.
    EXPECT_NE(address >> 24, 127U);
}

}  // namespace
}  // namespace qv
