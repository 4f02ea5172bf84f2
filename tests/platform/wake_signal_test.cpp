#include "platform/os/wake_signal.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace qv {
namespace {

bool Readable(const WakeSignal& wake, int timeoutMs = 0) {
    pollfd p{wake.Fd(), POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN) != 0;
}

TEST(WakeSignal, RaiseWakesOnlyUntilReopened) {
    WakeSignal wake;
    EXPECT_EQ(wake.Fd(), -1);
    wake.Raise();  // closed: nothing to wake, and no harm done

    ASSERT_TRUE(wake.Open());
    EXPECT_FALSE(Readable(wake));
    wake.Raise();
    wake.Raise();
    EXPECT_TRUE(Readable(wake));
    EXPECT_TRUE(Readable(wake));  // stays raised for every later wait

    // A new run of the thread must not see the last run's stop.
    ASSERT_TRUE(wake.Open());
    EXPECT_FALSE(Readable(wake));

    wake.Close();
    EXPECT_EQ(wake.Fd(), -1);
}

TEST(WakeSignal, EndsAPollWithoutTimeout) {
    WakeSignal wake;
    ASSERT_TRUE(wake.Open());
    bool woken = false;
    std::thread sleeper([&] { woken = Readable(wake, -1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    wake.Raise();
    sleeper.join();
    EXPECT_TRUE(woken);
}

}  // namespace
}  // namespace qv
