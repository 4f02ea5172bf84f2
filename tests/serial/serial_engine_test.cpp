#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/link_engine.h"
#include "link/param_sync.h"
#include "link/serial/serial_connector.h"
#include "sim/pty_link.h"
#include "tests/engine/engine_fixture.h"

namespace qv {
namespace {

using test::Eventually;
using namespace std::chrono_literals;

// The real link engine walking a list of pseudo-terminals, with the virtual processor behind
// them, all waits scaled down.
class SerialEngine : public ::testing::Test {
  protected:
    static constexpr double kScale = 0.05;

    SerialEngine() {
        link.host = &host;
        Faults silent;
        silent.silent = true;
        silentSim.SetFaults(silent);
    }
    ~SerialEngine() override {
        if (engine) engine->StopLink();
    }

    void SetPorts(std::vector<std::string> paths) {
        std::lock_guard guard(listLock);
        ports = std::move(paths);
    }
    std::vector<std::string> ListPorts() {
        ++listings;
        std::lock_guard guard(listLock);
        return ports;
    }
    // The engine with a connector walking the test's list, or a fixed port when given.
    void MakeEngine(std::int32_t linkMode, std::optional<SerialTarget> fixed = std::nullopt) {
        if (engine) engine->StopLink();
        engine.reset();
        engine = std::make_unique<LinkEngine>(
            link,
            [this, linkMode, fixed](const LinkEngine::LinkChoice& choice, LinkEvents& events) {
                SerialConnector::Options options{linkMode, [this] { return ListPorts(); },
                                                 choice.baudRate};
                if (fixed) {
                    options.listPorts = SerialConnector::OnePort(fixed->path);
                    options.baudRate = fixed->baudRate.value_or(choice.baudRate);
                }
                auto made = std::make_unique<SerialConnector>(events, std::move(options));
                connector = made.get();
                return made;
            },
            LinkEngine::Options{kScale, {}, "QV418N"});
    }
    void StartAndServe() {
        ASSERT_TRUE(engine->StartLink());
        ASSERT_TRUE(Eventually([&] { return Serving(); })) << "the link never came up";
    }
    bool Serving() const { return engine->CurrentPhase() == LinkEngine::Phase::Serving; }
    bool AllWritten() const {
        for (int i = 0; i < kSlotCount; ++i) {
            if (link.table[i].IsPending()) return false;
        }
        return true;
    }
    // True when every frame `p` took in was a read of slot 0: a port that was only probed.
    static bool OnlyProbed(const VirtualProcessor& p) {
        for (const ReceivedFrame& f : p.ReceivedLog()) {
            if (f.command != kCmdReadParams || f.payload != std::vector<std::uint8_t>{0, 0}) {
                return false;
            }
        }
        return true;
    }

    LinkContext link;
    test::CollectingHost host;
    VirtualProcessor sim;
    PtyLink pty{sim};
    VirtualProcessor silentSim;  // a port where nobody answers
    PtyLink silentPty{silentSim};

    std::mutex listLock;
    std::vector<std::string> ports;
    std::atomic<int> listings{0};

    std::atomic<SerialConnector*> connector{nullptr};  // owned by the engine
    std::unique_ptr<LinkEngine> engine;
};

TEST_F(SerialEngine, WalksPastASilentPortThenReadsAndWritesOverTheNext) {
    ASSERT_TRUE(silentPty.Open()) << silentPty.Error();
    ASSERT_TRUE(pty.Open()) << pty.Error();
    SetPorts({silentPty.SlavePath(), pty.SlavePath()});
    sim.SetValue(100, 1234);
    MakeEngine(kLinkSerial);
    StartAndServe();

    EXPECT_EQ(host.Title(), "QV418N-COM");
    EXPECT_EQ(link.state.WriteWait, 200U);
    // The silent port had its read of slot 0 and its wait, nothing more.
    EXPECT_GE(silentSim.ReceivedTotal(), 1U);
    EXPECT_TRUE(OnlyProbed(silentSim));
    EXPECT_EQ(connector.load()->Port().Path(), pty.SlavePath());
    const auto statuses = host.Statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 0), statuses.end());  // "Linked"

    // The whole state came over the port, by the full dump.
    EXPECT_GE(sim.ReceivedCount(kCmdFullDump), 1U);
    for (int i = 0; i < kSlotCount; ++i) {
        if (i != kSlotModeCommand) {
            EXPECT_EQ(link.table[i].Value(), sim.Value(i)) << i;
        }
    }
    // The default bit rate.
    EXPECT_EQ(connector.load()->Port().CurrentBaudRate(), 128000);

    for (int s = 39; s < 99; ++s) SetParam(link, s, 300 + s);
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    for (int s = 39; s < 99; ++s) EXPECT_EQ(sim.Value(s), 300 + s) << s;
}

TEST_F(SerialEngine, AVanishedPortShowsLinkingAndTheLinkMovesToANewPort) {
    ASSERT_TRUE(pty.Open()) << pty.Error();
    SetPorts({pty.SlavePath()});
    MakeEngine(kLinkBluetooth);
    StartAndServe();
    EXPECT_EQ(host.Title(), "QV418N-BT");
    EXPECT_EQ(link.state.WriteWait, 1000U);
    const auto setups = engine->SetupCount();

    // The adapter is pulled out. (The list is emptied first so that a terminal another program
    // opens under the freed name is never probed.)
    SetPorts({});
    pty.Close();
    ASSERT_TRUE(Eventually([&] { return !Serving(); }));
    ASSERT_TRUE(Eventually([&] { return host.Statuses().back() == 1; }));  // "Linking"
    EXPECT_FALSE(connector.load()->TransportAlive());

    // It comes back as a new port.
    ASSERT_TRUE(pty.Open()) << pty.Error();
    SetPorts({pty.SlavePath()});
    ASSERT_TRUE(Eventually([&] { return engine->SetupCount() > setups; }, 20s));
    SetParam(link, 45, 611);
    ASSERT_TRUE(Eventually([&] { return sim.Value(45) == 611 && AllWritten(); }));
}

// The headless client names its port and bit rate; nothing is walked.
TEST_F(SerialEngine, AFixedPortServesAtItsOwnBitRate) {
    ASSERT_TRUE(pty.Open()) << pty.Error();
    MakeEngine(kLinkSerial, SerialTarget{pty.SlavePath(), 250000});
    StartAndServe();
    EXPECT_EQ(listings, 0);
    EXPECT_EQ(connector.load()->Port().CurrentBaudRate(), 250000);
}

// StopLink gives the thread two seconds before leaving it behind; a thread that has ended by the
// time StopLink returns was stopped in time.
TEST_F(SerialEngine, WalkingEndlesslyAndStoppingInEveryState) {
    ASSERT_TRUE(silentPty.Open()) << silentPty.Error();
    ASSERT_TRUE(pty.Open()) << pty.Error();
    struct State {
        const char* name;
        std::vector<std::string> ports;
        bool serve;
    };
    const State states[] = {
        {"no port at all", {}, false},
        {"only a silent port", {silentPty.SlavePath()}, false},
        {"serving", {pty.SlavePath()}, true},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        SetPorts(state.ports);
        listings = 0;
        MakeEngine(kLinkSerial);
        if (state.serve) {
            StartAndServe();
        } else {
            ASSERT_TRUE(engine->StartLink());
            // The list is rebuilt after every pass; nothing is reported meanwhile.
            ASSERT_TRUE(Eventually([&] { return listings >= 3; }));
            for (const int status : host.Statuses()) EXPECT_EQ(status, 3);
        }
        engine->StopLink();
        EXPECT_EQ(engine->CurrentPhase(), LinkEngine::Phase::Stopped);
    }
    // The silent port was probed on every pass and asked nothing else.
    EXPECT_GE(silentSim.ReceivedTotal(), 2U);
    EXPECT_TRUE(OnlyProbed(silentSim));
}

}  // namespace
}  // namespace qv
