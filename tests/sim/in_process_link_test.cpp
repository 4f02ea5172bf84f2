#include "sim/in_process_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "link/param_sync.h"
#include "link/send_frame.h"
#include "tests/sim/sim_test_support.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
using test::Bytes;
using test::Eventually;
using test::Indices;

// The program's side: every byte the link delivers goes through the program's parser, and the
// reply frames are kept with their arrival time.
class InProcess : public ::testing::Test {
  protected:
    InProcess() { link.transport = &transport; }

    std::size_t Arrived() {
        std::lock_guard guard(lock);
        return arrivals.size();
    }

    // Sends a read of one slot the way the program does.
    void Read(int slot) { SendFrame(link, kCmdReadParams, Indices({slot})); }

    struct Arrival {
        Clock::time_point at;
        Bytes frame;
    };

    VirtualProcessor sim;
    LinkContext link;
    std::mutex lock;
    std::vector<Arrival> arrivals;
    InProcessTransport transport{sim, [this](const std::uint8_t* data, std::size_t n) {
                                     ParseReceived(link, data, n);
                                     std::lock_guard guard(lock);
                                     arrivals.push_back({Clock::now(), Bytes(data, data + n)});
                                 }};
};

TEST_F(InProcess, ServesTheProgramsDumpAndWrites) {
    ASSERT_TRUE(transport.Open());
    EXPECT_TRUE(transport.Alive());
    SendFrame(link, kCmdFullDump, Bytes{0});
    ASSERT_TRUE(Eventually([&] { return link.table.CountReceived() == kSlotCount; }));
    EXPECT_EQ(link.table[kSlotIdentity].Value(), 5000);

    link.table[53].value = 410;
    link.table[53].pending = 1;
    SendWriteBatch(link, 0, 24);
    ASSERT_TRUE(Eventually([&] { return !link.table[53].IsPending(); }));
    EXPECT_EQ(sim.Value(53), 410);
}

// A fixed latency, and one drawn from a range: either way every reply waits at least the
// shortest, and none overtakes an earlier one.
TEST_F(InProcess, RepliesKeepTheirOrderAndWaitOutTheLatency) {
    constexpr int kLatencyMs = 40;
    ASSERT_TRUE(transport.Open());
    for (const int maxMs : {0, 120}) {
        sim.SetFaults({.latencyMs = kLatencyMs, .latencyMaxMs = maxMs, .seed = 7});
        const std::size_t before = Arrived();
        std::vector<Clock::time_point> sentAt;
        for (int slot = 1; slot <= 5; ++slot) {
            sentAt.push_back(Clock::now());
            Read(slot);
        }
        ASSERT_TRUE(Eventually([&] { return Arrived() == before + 5; }));
        std::lock_guard guard(lock);
        for (std::size_t k = 0; k < 5; ++k) {
            const auto& arrival = arrivals[before + k];
            EXPECT_EQ(test::SlotsOf(arrival.frame), (std::vector<int>{static_cast<int>(k) + 1}));
            EXPECT_GE(arrival.at - sentAt[k], std::chrono::milliseconds(kLatencyMs));
        }
    }
}

TEST_F(InProcess, DisconnectFaultKillsTheLinkUntilCloseAndOpen) {
    sim.SetFaults({.disconnectAfter = 2});
    ASSERT_TRUE(transport.Open());
    Read(1);
    Read(2);
    ASSERT_TRUE(Eventually([&] { return !transport.Alive(); }));
    EXPECT_EQ(Arrived(), 2U);  // both frames before the cut were answered
    EXPECT_FALSE(transport.Write(BuildFrame(kCmdIdentify, Bytes{0})));

    transport.Close();
    ASSERT_TRUE(transport.Open());
    EXPECT_TRUE(transport.Alive());
    Read(3);
    ASSERT_TRUE(Eventually([&] { return Arrived() == 3; }));
    EXPECT_EQ(sim.ReceivedTotal(), 3U);
}

// The timed disconnect cuts a connection that has lasted its time, quiet or not, and the
// processor counts every connection that ends.
TEST_F(InProcess, TimedDisconnectCutsTheConnectionAfterItsTime) {
    sim.SetFaults({.disconnectEveryMs = 50});
    ASSERT_TRUE(transport.Open());
    EXPECT_EQ(sim.ConnectionsBegun(), 1U);
    ASSERT_TRUE(Eventually([&] { return !transport.Alive(); }));
    EXPECT_EQ(sim.ConnectionsEnded(), 1U);
    EXPECT_FALSE(transport.Write(BuildFrame(kCmdIdentify, Bytes{0})));

    sim.SetFaults({});
    transport.Close();
    ASSERT_TRUE(transport.Open());
    Read(1);
    ASSERT_TRUE(Eventually([&] { return Arrived() == 1; }));
    EXPECT_EQ(sim.ConnectionsBegun(), 2U);
}

TEST_F(InProcess, UnpluggedDeviceCannotBeOpenedUntilReplugged) {
    ASSERT_TRUE(transport.Open());
    transport.Unplug();
    EXPECT_FALSE(transport.Alive());
    EXPECT_FALSE(transport.Write(BuildFrame(kCmdIdentify, Bytes{0})));
    transport.Close();
    EXPECT_FALSE(transport.Open());

    transport.Replug();
    ASSERT_TRUE(transport.Open());
    SendFrame(link, kCmdIdentify, Bytes{0});
    ASSERT_TRUE(Eventually([&] { return link.reply.DeviceModel == 5000; }));
}

TEST_F(InProcess, CloseDropsRepliesStillOnTheirWay) {
    sim.SetFaults({.latencyMs = 60000});
    ASSERT_TRUE(transport.Open());
    Read(1);
    ASSERT_TRUE(Eventually([&] { return sim.ReceivedTotal() == 1; }));
    transport.Close();
    EXPECT_FALSE(transport.Alive());
    EXPECT_FALSE(transport.Write(BuildFrame(kCmdIdentify, Bytes{0})));
    EXPECT_EQ(Arrived(), 0U);

    // Reopened, the old reply does not turn up late.
    sim.SetFaults({});
    ASSERT_TRUE(transport.Open());
    Read(2);
    ASSERT_TRUE(Eventually([&] { return Arrived() == 1; }));
    std::lock_guard guard(lock);
    EXPECT_EQ(test::SlotsOf(arrivals[0].frame), (std::vector<int>{2}));
}

// The link thread keeps reconnecting while the program stops the link from another thread: every
// close returns, however it meets an open (a close that slipped between an open's start and its
// new receive thread used to wait for that thread for ever).
TEST_F(InProcess, CloseFromAnotherThreadEndsWhileTheLinkReconnects) {
    std::atomic<bool> stop{false};
    std::thread reconnecting([&] {
        while (!stop.load()) transport.Open();
    });
    std::atomic<bool> closed{false};
    std::thread closing([&] {
        for (int i = 0; i < 2000; ++i) transport.Close();
        closed = true;
    });
    const bool ended = Eventually([&] { return closed.load(); }, std::chrono::seconds(20));
    if (!ended) {
        ADD_FAILURE() << "a close waited for a receive thread that was never told to stop";
        std::_Exit(1);  // the threads cannot be joined
    }
    stop = true;
    closing.join();
    reconnecting.join();
    transport.Close();
    EXPECT_FALSE(transport.Alive());
}

}  // namespace
}  // namespace qv
