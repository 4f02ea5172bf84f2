#include "link/network/net_connector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "link/link_engine.h"
#include "link/param_sync.h"
#include "sim/tcp_server.h"
#include "sim/udp_responder.h"
#include "sim/virtual_processor.h"
#include "tests/engine/engine_fixture.h"
#include "tests/network/loopback.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::Eventually;
using test::kLocalHost;
using test::kModuleHost;
using test::kOtherHost;

// The whole engine in network mode against the virtual processor: the module stand-in answers
// the discovery on loopback and the processor listens behind it by TCP, all waits scaled down.
class NetEngine : public ::testing::Test {
  protected:
    static constexpr double kScale = 0.05;

    NetEngine() {
        link.host = &host;
        EXPECT_TRUE(module.Start()) << module.Error();
        server = std::make_unique<TcpServer>(sim, test::kModuleText, 0);
        EXPECT_TRUE(server->Start()) << server->Error();
        tcpPort = server->Port();
        engine = std::make_unique<LinkEngine>(
            link,
            [this](const LinkEngine::LinkChoice&, LinkEvents& events) {
                NetConfig config;
                config.discovery =
                    test::LoopbackDiscovery(module.Port(), kModuleHost, 1, 8, kScale);
                config.tcpPort = tcpPort;
                config.timeScale = kScale;
                auto made = std::make_unique<NetConnector>(events, config);
                connector = made.get();
                return made;
            },
            LinkEngine::Options{kScale, {}, "QV418N"});
    }
    ~NetEngine() override {
        engine->StopLink();
        server->Stop();
    }

    bool Serving() const { return engine->CurrentPhase() == LinkEngine::Phase::Serving; }
    bool StatusSeen(int code) const {
        const std::vector<int> s = host.Statuses();
        return std::find(s.begin(), s.end(), code) != s.end();
    }
    // Starts the link again with a connector of its own.
    void Restart() {
        connector = nullptr;
        ASSERT_TRUE(engine->StartLink());
        ASSERT_TRUE(Eventually([&] { return connector.load() != nullptr; }));
    }
    // StopLink ends the link thread and every thread of the network link.
    void ExpectStopsCleanly() {
        engine->StopLink();
        EXPECT_EQ(engine->CurrentPhase(), LinkEngine::Phase::Stopped);
        ASSERT_NE(connector.load(), nullptr);
        EXPECT_FALSE(connector.load()->DiscoveryThread().Running());
        EXPECT_FALSE(connector.load()->Tcp().Connected());
    }

    LinkContext link;
    test::CollectingHost host;
    VirtualProcessor sim;
    UdpResponder module{test::kModuleText};
    std::unique_ptr<TcpServer> server;
    std::uint16_t tcpPort = 0;
    std::unique_ptr<LinkEngine> engine;
    // Made by the link thread at every StartLink, owned by the engine.
    std::atomic<NetConnector*> connector{nullptr};
};

TEST_F(NetEngine, FindsTheModuleServesAndFindsItAgainAfterALoss) {
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(Eventually([&] { return Serving(); }));
    EXPECT_EQ(host.Title(), "QV418N-NET");
    EXPECT_EQ(connector.load()->State().DeviceAddress.load(), kModuleHost);
    for (int i = 1; i < kSlotCount; ++i) {
        if (i != kSlotModeCommand) {
            EXPECT_EQ(link.table[i].Value(), sim.Value(i)) << i;
        }
    }
    SetParam(link, 60, 321);
    ASSERT_TRUE(Eventually([&] { return sim.Value(60) == 321; }));
    // A link that answers is never reconnected behind the engine's back.
    EXPECT_EQ(server->ClientsAccepted(), 1);

    // The module's processor goes away until the link is lost, then comes back: a new discovery
    // searches again and the link returns.
    const int searches = module.IpQuestions();
    const std::uint32_t setups = engine->SetupCount();
    server->Stop();
    ASSERT_TRUE(
        Eventually([&] { return engine->CurrentPhase() == LinkEngine::Phase::Connecting; }, 30s));
    server = std::make_unique<TcpServer>(sim, test::kModuleText, tcpPort);
    ASSERT_TRUE(server->Start()) << server->Error();
    ASSERT_TRUE(Eventually([&] { return engine->SetupCount() > setups && Serving(); }, 30s));
    EXPECT_GT(module.IpQuestions(), searches);
    EXPECT_TRUE(connector.load()->DiscoveryThread().Running());
    ExpectStopsCleanly();
}

TEST_F(NetEngine, WaitsWhileTheModuleServesAnotherClient) {
    module.SetLinkedAddress(kOtherHost);
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(Eventually([&] { return module.LinkIpQuestions() >= 5; }));
    EXPECT_EQ(server->ClientsAccepted(), 0);
    EXPECT_FALSE(StatusSeen(0));

    module.SetLinkedAddress(kLocalHost);  // the module now names this computer
    ASSERT_TRUE(Eventually([&] { return Serving(); }));
    EXPECT_EQ(server->ClientsAccepted(), 1);
}

TEST_F(NetEngine, StopLinkEndsEveryWait) {
    // Stand-ins for the three places the connect loop can wait: no module at all, a module that
    // serves another client, a module whose processor never answers the probe.
    module.SetLinkedAddress(kOtherHost);
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(Eventually([&] { return module.LinkIpQuestions() >= 2; }));
    ExpectStopsCleanly();

    module.SetLinkedAddress(0);
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    Restart();
    ASSERT_TRUE(Eventually([&] { return server->HasClient(); }));
    ExpectStopsCleanly();

    module.Stop();
    Restart();
    ASSERT_TRUE(Eventually([&] { return connector.load()->DiscoveryThread().Passes() >= 2; }));
    ExpectStopsCleanly();
}

TEST_F(NetEngine, AProbeWithoutAnswerDropsTheAddressAndSearchesAgain) {
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(Eventually([&] { return server->ClientsAccepted() >= 1; }));
    const int searches = module.IpQuestions();
    // The address goes; the module has to answer "Get_IP:" again before the next connection.
    ASSERT_TRUE(Eventually([&] { return module.IpQuestions() > searches; }));
    ASSERT_TRUE(Eventually([&] { return server->ClientsAccepted() >= 3; }));
    EXPECT_FALSE(StatusSeen(0));

    sim.SetFaults(Faults{});
    ASSERT_TRUE(Eventually([&] { return Serving(); }, 30s));
}

TEST_F(NetEngine, ASilentProcessorIsReconnectedThenGivenUp) {
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(Eventually([&] { return Serving(); }));
    const std::uint32_t setups = engine->SetupCount();
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    // After the (scaled) reply time-out the next send reconnects and probes first.
    ASSERT_TRUE(Eventually([&] { return server->ClientsAccepted() >= 2; }));
    // Still silent after the misses: the link is lost and the connect loop starts over.
    ASSERT_TRUE(
        Eventually([&] { return engine->CurrentPhase() == LinkEngine::Phase::Connecting; }, 30s));
    sim.SetFaults(Faults{});
    ASSERT_TRUE(Eventually([&] { return engine->SetupCount() > setups && Serving(); }, 30s));
}

}  // namespace
}  // namespace qv
