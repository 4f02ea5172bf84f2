/*
 * Maps a link type to its waits; each row fills LinkTiming in declaration order, so reordering
 * those fields would swap values silently.
 */
#include "link/link_type_waits.h"

namespace qv {

LinkTiming TimingForMode(std::int32_t linkMode) {
    switch (linkMode) {
        case kLinkNetwork:
            return {1000, 2000, 1000, 3000, 14};
        case kLinkBluetooth:
            return {100, 500, 1000, 3000, 14};
        default:  // USB and serial COM
            return {100, 800, 200, 1500, 4};
    }
}

}  // namespace qv
