#include "link/send_frame.h"

#include <gtest/gtest.h>

#include "tests/link/fakes.h"

namespace qv {
namespace {

// The reply watchdog inside SendFrame. It reports the link down to the engine (here the
// fixture's recording events), which alone writes the link state.
class Watchdog : public ::testing::Test {
  protected:
    Watchdog() {
        f.link.state.ApplyTiming(TimingForMode(kLinkUsb));  // 1500 ms, 4 misses
        f.link.state.LastRxTick = f.now;
    }
    void Send() {
        const std::uint8_t zero = 0;
        SendFrame(f.link, kCmdIdentify, std::span(&zero, 1));
    }
    test::LinkFixture f;
};

TEST_F(Watchdog, NoMissWhileRepliesAreRecent) {
    f.now += 1499;
    Send();
    EXPECT_EQ(f.link.state.MissCount, 0);
    EXPECT_EQ(f.transport.timeouts, 0);
}

TEST_F(Watchdog, SilenceCountsOneMissPerSendThenTakesTheLinkDown) {
    f.now += 1500;
    for (int miss = 1; miss <= 4; ++miss) {
        Send();
        EXPECT_EQ(f.link.state.MissCount, miss);
        EXPECT_TRUE(f.events.up);
    }
    Send();  // the count taken was already at the limit
    EXPECT_FALSE(f.events.up);
    EXPECT_EQ(f.link.state.MissCount, 0);
    EXPECT_EQ(f.transport.timeouts, 5);        // the recovery hook runs before every counted miss
    EXPECT_EQ(f.transport.frames.size(), 5U);  // frames still go out
}

TEST_F(Watchdog, AnAcceptedFrameResetsTheCount) {
    f.now += 2000;
    Send();
    Send();
    ASSERT_EQ(f.link.state.MissCount, 2);
    f.Reply(kCmdRecallMode, {1});
    EXPECT_EQ(f.link.state.MissCount, 0);
    EXPECT_EQ(f.link.state.LastRxTick, f.now);
    Send();
    EXPECT_EQ(f.link.state.MissCount, 0);
}

TEST_F(Watchdog, TickWrapAroundIsHarmless) {
    f.link.state.LastRxTick = 0xFFFFFF00U;
    f.now = 0x00000010U;  // 272 ms later, across the wrap
    Send();
    EXPECT_EQ(f.link.state.MissCount, 0);
}

TEST_F(Watchdog, NetworkTimingAllowsFourteenMisses) {
    f.link.state.ApplyTiming(TimingForMode(kLinkNetwork));
    f.now += 3000;
    for (int i = 0; i < 14; ++i) Send();
    EXPECT_TRUE(f.events.up);
    Send();
    EXPECT_FALSE(f.events.up);
}

}  // namespace
}  // namespace qv
