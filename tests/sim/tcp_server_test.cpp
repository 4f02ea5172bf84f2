/*
 * Runs the TCP server in front of a virtual processor and talks to it over real loopback sockets.
 * The fixture starts a fresh server for each test, on a port read back from it, and the tests set
 * faults on the processor before a client connects. Client reads give up after ten seconds, so a
 * lost reply fails a test instead of hanging it.
 */
#include "sim/tcp_server.h"

#include <gtest/gtest.h>

#include <chrono>

#include "link/parser.h"
#include "tests/sim/sim_test_support.h"
#include "tests/sim/tcp_client.h"

namespace qv {
namespace {

using test::Bytes;
using test::Eventually;
using test::LoopbackClient;

class Tcp : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error(); }

    // Declared before the server, which is built on it, and so destroyed after it.
    VirtualProcessor sim;
    TcpServer server{sim};
};

TEST_F(Tcp, AnswersAClientOnTheLoopbackAddress) {
    EXPECT_EQ(server.Address(), "127.0.0.1");
    ASSERT_NE(server.Port(), 0);
    LoopbackClient client(server.Port());
    ASSERT_TRUE(client.Connected());

    ASSERT_TRUE(client.Send(kCmdIdentify, {0}));
    ASSERT_TRUE(client.Send(kCmdFullDump, {0}));
    LinkContext link;
    // One frame answers the identify command, which leaves twelve for the dump; together they must
    // carry every slot.
    for (const Bytes& frame : client.ReadFrames(13))
        ParseReceived(link, frame.data(), frame.size());
    EXPECT_EQ(link.reply.DeviceModel, 5000);
    EXPECT_EQ(link.table.CountReceived(), kSlotCount);
}

TEST_F(Tcp, RepliesWaitOutTheLatency) {
    constexpr auto kLatency = std::chrono::milliseconds(30);
    sim.SetFaults({.latencyMs = static_cast<int>(kLatency.count())});
    LoopbackClient client(server.Port());
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.Send(kCmdIdentify, {0}));
    ASSERT_EQ(client.ReadFrames(1).size(), 1U);
    // Only a lower bound is checked, because a busy machine may add any delay.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, kLatency);
}

TEST_F(Tcp, ANewClientReplacesTheOldOne) {
    LoopbackClient first(server.Port());
    ASSERT_TRUE(first.Send(kCmdIdentify, {0}));
    // Reading a reply proves that the server has accepted the first client. A connect alone can
    // succeed while the connection still waits in the listen queue.
    ASSERT_EQ(first.ReadFrames(1).size(), 1U);

    LoopbackClient second(server.Port());
    EXPECT_TRUE(first.SeesClose());
    ASSERT_TRUE(second.Send(kCmdIdentify, {0}));
    EXPECT_EQ(second.ReadFrames(1).size(), 1U);
    EXPECT_EQ(server.ClientsAccepted(), 2);
}

TEST_F(Tcp, DisconnectFaultClosesTheClientAfterItsReplies) {
    sim.SetFaults({.disconnectAfter = 1});
    LoopbackClient client(server.Port());
    ASSERT_TRUE(client.Send(kCmdIdentify, {0}));
    EXPECT_EQ(client.ReadFrames(1).size(), 1U);
    EXPECT_TRUE(client.SeesClose());

    // The next client is a new connection and counts from the start.
    LoopbackClient again(server.Port());
    ASSERT_TRUE(again.Send(kCmdIdentify, {0}));
    EXPECT_EQ(again.ReadFrames(1).size(), 1U);
}

TEST_F(Tcp, StopClosesTheClientAndTheListeningSocket) {
    LoopbackClient client(server.Port());
    // Stop must find an accepted client, not one still queued.
    ASSERT_TRUE(Eventually([&] { return server.HasClient(); }));
    const std::uint16_t port = server.Port();
    server.Stop();
    EXPECT_TRUE(client.SeesClose());
    // A refused connection shows that the listening socket is gone too.
    EXPECT_FALSE(LoopbackClient(port).Connected());
}

TEST(TcpStart, RefusesAnythingButAnIpv4Address) {
    VirtualProcessor sim;
    // A host name would need a lookup, so Start has to fail and leave a message.
    TcpServer server(sim, "localhost", 0);
    EXPECT_FALSE(server.Start());
    EXPECT_FALSE(server.Error().empty());
}

}  // namespace
}  // namespace qv
