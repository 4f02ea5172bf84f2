/*
 * Pins which latency texts parse to a low-high pair and which are refused.
 */
#include "tools/soak/soak_options.h"

#include <gtest/gtest.h>

namespace qv::soak {
namespace {

TEST(SoakOptions, LatencyIsOneValueOrARange) {
    using Range = std::optional<std::pair<int, int>>;
    EXPECT_EQ(ParseLatency("200"), (Range{{200, 200}}));
    EXPECT_EQ(ParseLatency("150-300"), (Range{{150, 300}}));
    EXPECT_EQ(ParseLatency("0-2000"), (Range{{0, 2000}}));
    // 2001 fails one above the accepted 2000, and 300-150 because its ends are reversed.
    for (const char* bad : {"", "-", "300-150", "-5", "150-", "x", "2001", "1-2-3", "99999"}) {
        EXPECT_EQ(ParseLatency(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace qv::soak
