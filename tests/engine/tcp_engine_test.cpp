/*
 * Runs a link engine against a simulated processor behind a TCP server on 127.0.0.1. The fixture
 * starts the server, builds the engine for its port through a link factory and leaves starting the
 * link to each test. One test reads the parameters, then restarts the server and checks that a
 * change still arrives; the other stops the link with no server to answer.
 */
#include <gtest/gtest.h>

#include "connect/link_factory.h"
#include "link/link_engine.h"
#include "link/param_sync.h"
#include "sim/tcp_server.h"
#include "tests/engine/engine_fixture.h"

namespace qv {
namespace {

using test::Eventually;
using namespace std::chrono_literals;

// The engine over a real TCP connection on loopback, with the network's timing scaled down.
class TcpEngine : public ::testing::Test {
  protected:
    static constexpr double kScale = 0.05;

    TcpEngine() {
        link.host = &host;
        // Port 0 lets the system pick a free port, so the real number can be read only after
        // Start().
        server = std::make_unique<TcpServer>(sim, "127.0.0.1", 0);
        EXPECT_TRUE(server->Start()) << server->Error();
        port = server->Port();
        LinkSpec spec;
        spec.kind = LinkSpec::Kind::Tcp;
        spec.host = "127.0.0.1";
        spec.port = port;
        LinkFactory::Options options;
        options.timeScale = kScale;
        factory = std::make_unique<LinkFactory>(spec, options);
        engine = factory->MakeEngine(link, kScale);
    }
    ~TcpEngine() override {
        engine->StopLink();
        server->Stop();
    }
    bool Serving() const { return engine->CurrentPhase() == LinkEngine::Phase::Serving; }

    // Members are destroyed in reverse order, so the engine goes before the server, and the
    // context and host outlive both.
    LinkContext link;
    test::CollectingHost host;
    VirtualProcessor sim;
    std::unique_ptr<TcpServer> server;
    std::uint16_t port = 0;
    std::unique_ptr<LinkFactory> factory;
    std::unique_ptr<LinkEngine> engine;
};

TEST_F(TcpEngine, ReadsInBatchesAndRecoversWhenTheModuleComesBack) {
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(Eventually([&] { return Serving(); }));
    EXPECT_EQ(host.Title(), "QV418N-NET");
    EXPECT_EQ(sim.ReceivedCount(kCmdFullDump), 0U);  // the module forwards no dump
    for (int i = 1; i < kSlotCount; ++i) {
        if (i != kSlotModeCommand) {
            EXPECT_EQ(link.table[i].Value(), sim.Value(i)) << i;
        }
    }

    // The module goes away and comes back on the same port: the link finds it again.
    server->Stop();
    // The engine was built for the saved port, so the new server must take that same one, which
    // the old server has to release first.
    server = std::make_unique<TcpServer>(sim, "127.0.0.1", port);
    ASSERT_TRUE(server->Start()) << server->Error();
    SetParam(link, 60, 444);
    ASSERT_TRUE(Eventually([&] { return sim.Value(60) == 444; }, 20s));
    ASSERT_TRUE(Eventually([&] { return Serving(); }, 20s));
}

TEST_F(TcpEngine, StopLinkEndsWhileNobodyListens) {
    server->Stop();
    ASSERT_TRUE(engine->StartLink());
    std::this_thread::sleep_for(200ms);
    engine->StopLink();
    EXPECT_EQ(engine->CurrentPhase(), LinkEngine::Phase::Stopped);
}

}  // namespace
}  // namespace qv
