#include "link/network/discovery.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "sim/udp_responder.h"
#include "tests/network/loopback.h"
#include "tests/support/eventually.h"

namespace qv {
namespace {

using test::Eventually;
using test::kLocalHost;
using test::kModuleHost;
using test::kOtherHost;

constexpr double kScale = 0.05;

class DiscoveryTest : public ::testing::Test {
  protected:
    // ASSERT macros cannot be used in a constructor, so a failed start is only recorded and the
    // test body still runs.
    DiscoveryTest() { EXPECT_TRUE(module.Start()) << module.Error(); }

    DiscoveryConfig Config(std::uint32_t broadcast, std::uint8_t first, std::uint8_t last) {
        return test::LoopbackDiscovery(module.Port(), broadcast, first, last, kScale);
    }

    NetworkState net;
    UdpResponder module{test::kModuleText};
};

struct Reach {
    const char* how;
    std::uint32_t broadcast;
    std::uint8_t sweepFirst, sweepLast;
};

TEST_F(DiscoveryTest, FindsTheModuleByBroadcastOrBySweep) {
    const Reach reaches[] = {{"broadcast", kModuleHost, 1, 0}, {"sweep", 0, 1, 8}};
    for (const Reach& r : reaches) {
        // A fresh state for each row, or the sweep could pass on the address the broadcast had
        // found.
        NetworkState state;
        Discovery discovery(state, Config(r.broadcast, r.sweepFirst, r.sweepLast));
        discovery.Start();
        EXPECT_TRUE(Eventually([&] { return state.ModuleAvailable(); })) << r.how;
        EXPECT_EQ(state.DeviceAddress.load(), kModuleHost) << r.how;
        EXPECT_EQ(state.LinkedAddress.load(), 0U) << r.how;  // the module is free
        EXPECT_EQ(state.LocalAddress.load(), kLocalHost) << r.how;
        discovery.Stop();
        EXPECT_FALSE(discovery.Running());
    }
}

TEST_F(DiscoveryTest, KeepsAskingWhileTheModuleServesAnotherClient) {
    module.SetLinkedAddress(kOtherHost);
    Discovery discovery(net, Config(kModuleHost, 1, 0));
    discovery.Start();
    ASSERT_TRUE(Eventually([&] { return module.LinkIpQuestions() >= 5; }));
    // The module counts as taken here because the address is neither 0 nor this computer's own
    // 0x7F000001.
    EXPECT_EQ(net.LinkedAddress.load(), kOtherHost);
    EXPECT_FALSE(net.ModuleAvailable());
    // No new search while the module is known: only "Get_LinkIP:" goes out.
    const int searches = module.IpQuestions();

    module.SetLinkedAddress(kLocalHost);  // now it serves this computer
    ASSERT_TRUE(Eventually([&] { return net.ModuleAvailable(); }));
    EXPECT_EQ(module.IpQuestions(), searches);
}

TEST_F(DiscoveryTest, RepeatsWhileNobodyAnswersAndStopsAtOnce) {
    module.Stop();
    Discovery discovery(net, Config(kModuleHost, 1, 8));
    discovery.Start();
    ASSERT_TRUE(Eventually([&] { return discovery.Passes() >= 3; }));
    EXPECT_EQ(net.DeviceAddress.load(), 0U);
    discovery.Stop();
    EXPECT_FALSE(discovery.Running());
}

TEST_F(DiscoveryTest, StartingAgainLeavesOneFreshThread) {
    Discovery discovery(net, Config(kModuleHost, 1, 0));
    discovery.Start();
    ASSERT_TRUE(Eventually([&] { return net.ModuleAvailable(); }));
    const int searches = module.IpQuestions();
    // Wipe what the first thread found, so that the last check cannot be met by the address from
    // before the restart.
    net.DeviceAddress = 0;
    net.ipAnswer.Clear();
    discovery.Start();  // the first thread sits in its question loop; it must give way
    EXPECT_TRUE(discovery.Running());
    ASSERT_TRUE(Eventually([&] { return module.IpQuestions() > searches; }));
    EXPECT_TRUE(Eventually([&] { return net.DeviceAddress.load() == kModuleHost; }));
}

// The module stand-in's exact texts, as seen by a plain socket on loopback: each question gets
// its answer back at the sender's port; other texts get none.
TEST(UdpResponder, AnswersQuestionsToTheSender) {
    UdpResponder module(test::kModuleText);
    ASSERT_TRUE(module.Start()) << module.Error();
    module.SetLinkedAddress(0xC0A8010A);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(kModuleHost);
    to.sin_port = htons(module.Port());
    // The socket is never bound by hand: the first sendto gives it a port, and the answer must
    // come back to that one.
    const auto ask = [&](std::string_view question) {
        ::sendto(fd, question.data(), question.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
        pollfd p{fd, POLLIN, 0};
        char answer[64];
        // Silence ends as an empty string after one second, which is what the "hello" case
        // expects.
        if (::poll(&p, 1, 1000) <= 0) return std::string();
        const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
        return std::string(answer, n > 0 ? static_cast<std::size_t>(n) : 0);
    };
    EXPECT_EQ(ask("hello"), "");
    EXPECT_EQ(ask(std::string_view("Get_IP:", 7)), "Get_IP:7F000005");
    // Length 12 takes in the literal's terminating zero byte after the 11 visible characters,
    // while "Get_IP:" above goes out as exactly 7 bytes without it.
    EXPECT_EQ(ask(std::string_view("Get_LinkIP:", 12)), "Get_LinkIP:C0A8010A");
    module.SetLinkedAddress(0);
    EXPECT_EQ(ask(std::string_view("Get_LinkIP:", 12)), "Get_LinkIP:00000000");
    ::close(fd);

    EXPECT_FALSE(UdpResponder("not an address").Start());
}

}  // namespace
}  // namespace qv
