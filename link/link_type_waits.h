#pragma once

#include <cstdint>

namespace qv {

// Link types as the settings store them; any value other than 1, 2 and 3 means serial COM.
enum LinkModeValue : std::int32_t {
    kLinkUsb = 1,
    kLinkNetwork = 2,
    kLinkBluetooth = 3,
    kLinkSerial = 4
};

// The waits that depend on the link type, set at the start of every connection attempt.
struct LinkTiming {
    std::uint32_t ReadWait;       // ms: reply to a read batch during the full read
    std::uint32_t BulkWriteWait;  // ms: reply to a write batch while a preset is loaded
    std::uint32_t WriteWait;      // ms: reply to a write batch in the service loop
    std::uint32_t ReplyTimeout;   // ms without an accepted frame before a send counts a miss
    std::uint8_t MissLimit;       // misses before the link is declared lost
};

LinkTiming TimingForMode(std::int32_t linkMode);

}  // namespace qv
