#pragma once

#include <cstdint>

#include "link/network/discovery.h"

namespace qv::test {

// Every discovery of these tests stays on loopback: this computer is 127.0.0.1 and the module
// stand-in answers at 127.0.0.5, on ports the system picks.
inline constexpr std::uint32_t kLocalHost = 0x7F000001;   // 127.0.0.1
inline constexpr std::uint32_t kModuleHost = 0x7F000005;  // 127.0.0.5
inline constexpr std::uint32_t kOtherHost = 0x7F000009;   // another client of the module
inline constexpr const char* kModuleText = "127.0.0.5";

// "Get_IP:" goes to `broadcast` (0 = none) and to 127.0.0.first..last.
inline DiscoveryConfig LoopbackDiscovery(std::uint16_t modulePort, std::uint32_t broadcast,
                                         std::uint8_t sweepFirst, std::uint8_t sweepLast,
                                         double timeScale) {
    DiscoveryConfig c;
    c.broadcastAddress = broadcast;
    c.modulePort = modulePort;
    c.bindAddress = kLocalHost;
    c.bindPort = 0;
    c.localAddress = kLocalHost;
    c.sweepFirst = sweepFirst;
    c.sweepLast = sweepLast;
    c.timeScale = timeScale;
    return c;
}

}  // namespace qv::test
