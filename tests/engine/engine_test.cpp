#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "link/param_sync.h"
#include "presets/preset_file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/presets/preset_image.h"
#include "tests/presets/temp_folder.h"
#include "text/text_table.h"

namespace qv {
namespace {

using test::EngineTest;
using test::Eventually;
using namespace std::chrono_literals;

std::string English(Txt id) {
    return std::string(GetText(id, kEnglish));
}

class Engine : public EngineTest {
  protected:
};

TEST_F(Engine, ConnectsReadsEverythingAndTheModeNames) {
    sim.SetValue(100, 1234);
    StartAndServe();
    EXPECT_EQ(host.Title(), "QV418N-SIM");
    for (int i = 0; i < kSlotCount; ++i) {
        // Slot 160 takes the number of the last mode name that arrived.
        if (i != kSlotModeCommand) {
            EXPECT_EQ(link.table[i].Value(), sim.Value(i)) << i;
        }
    }
    for (int m = 1; m <= kModeCount; ++m) {
        EXPECT_TRUE(link.modeNames.Received(m));
        EXPECT_EQ(link.modeNames.NameUtf8(m), sim.ModeName(m));
    }
    EXPECT_EQ(link.reply.DeviceModel, 5000);
    // "Linking" while connecting, then "Linked".
    const auto statuses = host.Statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), 3);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 0), statuses.end());
    // Every received slot but the identity is shown.
    const auto refreshed = host.Refreshed();
    EXPECT_NE(std::find(refreshed.begin(), refreshed.end(), 100), refreshed.end());
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(Engine, WritesGoOutInBatchesOfAtMostTwentyFourAndAreConfirmed) {
    StartAndServe();
    for (int s = 39; s < 99; ++s) SetParam(link, s, 300 + s);
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    for (int s = 39; s < 99; ++s) EXPECT_EQ(sim.Value(s), 300 + s) << s;
    for (const ReceivedFrame& f : sim.ReceivedLog()) {
        if (f.command == kCmdWriteParams) {
            EXPECT_LE(f.payload.size(), 24U * 4);
        }
    }
}

TEST_F(Engine, JoinedChannelsWriteBothGroups) {
    StartAndServe();
    link.JoinedChannels = 1;
    SetParam(link, 41, 520);
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    EXPECT_EQ(sim.Value(41), 520);
    EXPECT_EQ(sim.Value(101), 520);
}

TEST_F(Engine, AWriteNeverConfirmedIsSentElevenTimesThenDropped) {
    StartAndServe();
    Faults f;
    f.neverConfirm = true;
    sim.SetFaults(f);
    SetParam(link, 55, 777);
    // Reads keep the processor talking, so the silence about the write does not end the link.
    ASSERT_TRUE(Eventually(
        [&] {
            link.table[kSlotCurrentMode].readRequest = 1;
            return !link.table[55].IsPending();
        },
        20s));
    EXPECT_EQ(engine.SetupCount(), 1U);
    // The last send leaves the table before it reaches the processor.
    ASSERT_TRUE(Eventually([&] { return WritesOf(55) >= 11; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(WritesOf(55), 11);
}

// A value the processor never takes is given up, and the slot is read back: the pages show what
// the processor holds, not the value that never arrived.
TEST_F(Engine, AGivenUpWriteIsReadBackSoThePagesShowTheProcessorsValue) {
    StartAndServe();
    Faults f;
    f.neverConfirm = true;
    sim.SetFaults(f);
    // The processor keeps its own value whatever is written to slot 55.
    sim.SetFrameObserver([&](const ReceivedFrame& frame) {
        if (frame.command == kCmdWriteParams) sim.SetValue(55, 321);
    });
    const auto refreshesBefore = host.Refreshed().size();
    SetParam(link, 55, 777);
    ASSERT_TRUE(Eventually(
        [&] {
            link.table[kSlotCurrentMode].readRequest = 1;
            return !link.table[55].IsPending() && link.table[55].Value() == 321;
        },
        20s));
    // The pages are told to show it.
    EXPECT_TRUE(Eventually([&] {
        const auto refreshed = host.Refreshed();
        return std::find(refreshed.begin() + static_cast<std::ptrdiff_t>(refreshesBefore),
                         refreshed.end(), 55) != refreshed.end();
    }));
}

TEST_F(Engine, AWrongModelIsRefusedAfterElevenChecks) {
    Faults f;
    f.wrongModel = 5001;
    sim.SetFaults(f);
    Start();
    ASSERT_TRUE(host.WaitForBox(English(Txt::EquipmentModelIsWrong)));
    EXPECT_NE(engine.CurrentPhase(), LinkEngine::Phase::Serving);
    EXPECT_EQ(sim.ReceivedCount(kCmdIdentify), 12U);
}

// The current mode's lock is known once slot 159 has been read: from then on a full read (here
// the one of a save) is refused.
TEST_F(Engine, SavingALockedModeIsRefused) {
    Faults f;
    f.lockedMode = true;
    sim.SetFaults(f);
    StartAndServe();
    ASSERT_TRUE(Eventually([&] { return link.reply.ModeLocked == 1; }));
    const auto dumps = sim.ReceivedCount(kCmdFullDump);
    const auto outcome = RunJob(JobRequest::SavePreset("Locked"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(host.Boxes(), (std::vector<std::string>{English(Txt::UnableToReadEncryptedMode),
                                                      English(Txt::SaveFailed)}));
    EXPECT_EQ(outcome->result, JobResult::kRefused);
    EXPECT_EQ(outcome->refusal, JobRefusal::kModeLocked);
    EXPECT_EQ(outcome->notices,
              (std::vector<Txt>{Txt::UnableToReadEncryptedMode, Txt::SaveFailed}));
    EXPECT_EQ(sim.ReceivedCount(kCmdFullDump), dumps);
    EXPECT_FALSE(std::filesystem::exists(folder / "program" / "FileData" / "Locked.keb"));
}

TEST_F(Engine, RecallAndStoreAreAcknowledged) {
    StartAndServe();
    const auto recalled = RunJob(JobRequest::RecallMode(3));
    ASSERT_TRUE(recalled);
    EXPECT_TRUE(recalled->Done());
    ASSERT_TRUE(Eventually([&] { return sim.CurrentMode() == 3 && link.reply.RecallAck == 1; }));
    ASSERT_TRUE(Eventually([&] { return link.table[kSlotCurrentMode].Value() == 3; }));

    sim.SetValue(41, 555);
    const auto stored = RunJob(JobRequest::StoreMode(2));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Done());
    EXPECT_EQ(stored->notices, std::vector<Txt>{Txt::SaveSuccessfully});
    ASSERT_TRUE(host.WaitForBox(English(Txt::SaveSuccessfully)));
    EXPECT_EQ(sim.MemoryValue(2, 41), 555);
}

TEST_F(Engine, RecallAndStoreWithoutAcknowledgementFail) {
    StartAndServe();
    // Mode numbers the processor does not have go unanswered.
    const auto recalled = RunJob(JobRequest::RecallMode(9));
    ASSERT_TRUE(host.WaitForBox(English(Txt::InvocationPatternOfFailure), 20s));
    EXPECT_EQ(sim.ReceivedCount(kCmdRecallMode), 3U);
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->result, JobResult::kFailed);

    const auto stored = RunJob(JobRequest::StoreMode(9));
    ASSERT_TRUE(host.WaitForBox(English(Txt::SaveFailed), 20s));
    EXPECT_EQ(sim.ReceivedCount(kCmdStoreMode), 3U);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->result, JobResult::kFailed);
    EXPECT_EQ(stored->notices, std::vector<Txt>{Txt::SaveFailed});
}

TEST_F(Engine, APresetRoundTripsThroughTheProcessor) {
    StartAndServe();
    const auto saved = RunJob(JobRequest::SavePreset("Stage"));
    ASSERT_TRUE(host.WaitForAnyBox());
    ASSERT_EQ(host.Captions().front(), English(Txt::SaveSuccessfully));
    EXPECT_EQ(host.Boxes().front(), (folder / "program" / "FileData" / "Stage").string());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Done());
    EXPECT_EQ(saved->savedPath, (folder / "program" / "FileData" / "Stage").string());

    // Change the processor, then load the preset back into it.
    const std::uint16_t mode = sim.Value(kSlotCurrentMode);
    for (int s = 39; s < 60; ++s) sim.SetValue(s, 999);
    sim.SetValue(kSlotCount - 1, 4321);
    const auto loaded = RunJob(JobRequest::LoadPreset("Stage"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->Done());
    EXPECT_TRUE(loaded->notices.empty());
    ASSERT_TRUE(Eventually([&] { return sim.Value(39) != 999 && AllWritten(); }, 20s));
    ASSERT_TRUE(Eventually([&] { return sim.Value(59) != 999; }));
    for (int s = 39; s < 60; ++s) EXPECT_EQ(sim.Value(s), link.table[s].Low16()) << s;
    EXPECT_EQ(sim.Value(kSlotCurrentMode), mode);
    EXPECT_EQ(sim.Value(kSlotCount - 1), 4321);  // the file's last value is not applied
    EXPECT_EQ(WritesOf(kSlotModeCommand), 0);
    EXPECT_EQ(WritesOf(kSlotCurrentMode), 0);
}

TEST_F(Engine, LoadingAPresetOfAnotherModelChangesNothing) {
    StartAndServe();
    std::filesystem::create_directories(folder / "program" / "FileData");
    PresetFile file;
    file.SetModel(4000);
    std::vector<std::int32_t> values(kSlotCount, 1);
    ASSERT_EQ(file.WritePresetFile((folder / "program" / "FileData" / "Other").string(),
                                   PresetFile::ValueSpan(values.data(), kSlotCount)),
              PresetResult::kOk);
    const auto other = RunJob(JobRequest::LoadPreset("Other"));
    ASSERT_TRUE(host.WaitForBox(English(Txt::WrongFileVersion)));
    EXPECT_TRUE(AllWritten());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->refusal, JobRefusal::kWrongModel);
    const auto missing = RunJob(JobRequest::LoadPreset("Missing"));
    ASSERT_TRUE(host.WaitForBox(English(Txt::NoFiles)));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->result, JobResult::kRefused);
    EXPECT_EQ(missing->refusal, JobRefusal::kNoFile);
    EXPECT_EQ(missing->notices, std::vector<Txt>{Txt::NoFiles});
    // Only keep-alives went out meanwhile.
    EXPECT_EQ(WritesOf(40), 0);
}

TEST_F(Engine, ALostLinkShowsLinkingAndReconnectsKeepingTheValues) {
    StartAndServe();
    SetParam(link, 45, 611);
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    const auto setups = engine.SetupCount();
    transport.Unplug();
    ASSERT_TRUE(Eventually([&] { return engine.CurrentPhase() != LinkEngine::Phase::Serving; }));
    EXPECT_EQ(link.table[45].Value(), 611);
    const auto statuses = host.Statuses();
    EXPECT_EQ(statuses.back(), 1);  // "Linking"
    transport.Replug();
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() > setups; }, 20s));
    EXPECT_EQ(link.table[45].Value(), 611);
}

// Edits made while the link is down, whether before the link thread noticed or during the
// reconnection, are the user's last word: none is given up for the dead link, none is dropped by
// the new connection's full read; all reach the processor once it is back.
TEST_F(Engine, EditsMadeWhileTheLinkIsDownAreWrittenOnceItIsBack) {
    std::vector<int> givenUp;
    std::mutex givenUpLock;
    link.writeGivenUp = [&](int slot) {
        std::lock_guard guard(givenUpLock);
        givenUp.push_back(slot);
    };
    StartAndServe();
    const auto setups = engine.SetupCount();
    transport.Unplug();
    SetParam(link, 45, 612);  // the link thread still serves and sends into the dead link
    ASSERT_TRUE(Eventually([&] { return engine.CurrentPhase() != LinkEngine::Phase::Serving; }));
    SetParam(link, 46, 613);  // during the reconnection
    transport.Replug();
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() > setups; }, 20s));
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    EXPECT_EQ(sim.Value(45), 612);
    EXPECT_EQ(sim.Value(46), 613);
    EXPECT_EQ(link.table[45].Value(), 612);
    std::lock_guard guard(givenUpLock);
    EXPECT_TRUE(givenUp.empty());
}

TEST_F(Engine, PausedByTheUserNothingIsSent) {
    StartAndServe();
    engine.SetUserOffline(true);
    // A pass in progress ends and what it sent reaches the processor, however busy the machine.
    ASSERT_TRUE(Eventually([&] { return engine.InUserPause() && transport.Delivered(); }));
    const auto before = sim.ReceivedTotal();
    SetParam(link, 50, 123);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(sim.ReceivedTotal(), before);
    engine.SetUserOffline(false);
    ASSERT_TRUE(Eventually([&] { return sim.Value(50) == 123; }));
}

TEST_F(Engine, AnIdleLinkSendsKeepAlives) {
    StartAndServe();
    ASSERT_TRUE(Eventually([&] { return WritesOf(kSlotKeepAlive) >= 3; }));
    for (const ReceivedFrame& f : sim.ReceivedLog()) {
        if (f.command == kCmdWriteParams && GetBigEndian16(&f.payload[0]) == kSlotKeepAlive) {
            EXPECT_EQ(f.payload, (std::vector<std::uint8_t>{0x01, 0x0E, 0x00, 0x01}));
        }
    }
}

TEST_F(Engine, SavingWhereNoFolderCanBeWrittenFails) {
    StartAndServe();
    // A file where the preset folder and the user folder's parent should be.
    std::ofstream(folder / "program" / "FileData") << "x";
    std::ofstream(folder / "user") << "x";
    const auto outcome = RunJob(JobRequest::SavePreset("Nowhere"));
    ASSERT_TRUE(host.WaitForAnyBox());
    EXPECT_EQ(host.Boxes(), std::vector<std::string>{English(Txt::SaveFailed)});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, JobResult::kFailed);
    EXPECT_TRUE(outcome->savedPath.empty());
}

TEST_F(Engine, AnEmptyPresetNameIsAskedFor) {
    StartAndServe();
    const auto outcome = RunJob(JobRequest::LoadPreset(""));
    ASSERT_TRUE(host.WaitForBox(English(Txt::PleaseEnterFileName)));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->refusal, JobRefusal::kNoName);
}

// StopLink gives the thread two seconds before leaving it behind; a thread that has ended by the
// time StopLink returns was stopped in time.
TEST_F(Engine, StopLinkEndsTheThreadInEveryState) {
    const std::function<void()> states[] = {
        [] {},                     // connecting
        [&] { StartAndServe(); },  // serving
        [&] {
            StartAndServe();
            engine.SetUserOffline(true);
        },     // paused by the user
        [&] {  // the processor went quiet
            Faults f;
            f.silent = true;
            sim.SetFaults(f);
        },
    };
    for (const auto& enter : states) {
        ASSERT_TRUE(engine.StartLink());
        enter();
        engine.StopLink();
        EXPECT_EQ(engine.CurrentPhase(), LinkEngine::Phase::Stopped);
        sim.SetFaults({});
        engine.SetUserOffline(false);
    }
}

// The network's module forwards no dump: the full read asks in batches. When the link goes down
// in the middle, the read says so and the link comes back once the processor does.
TEST_F(Engine, ALinkLostDuringTheBatchReadShowsReadDataFailed) {
    timingMode = kLinkNetwork;
    Faults f;
    f.disconnectAfter = 8;  // the probe, the handshake, a keep-alive, then into the batches
    sim.SetFaults(f);
    Start();
    ASSERT_TRUE(host.WaitForBox(English(Txt::ReadDataFailed), 20s));
    EXPECT_EQ(sim.ReceivedCount(kCmdFullDump), 0U);
    sim.SetFaults({});
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() >= 2; }, 30s));
    ASSERT_TRUE(Eventually([&] { return link.table[100].Value() == sim.Value(100); }));
}

// A preset protected by a password is refused before anything is written, and the job ends at
// once: no "Write Data Failed!" after it.
TEST_F(Engine, APresetWithAPasswordIsRefused) {
    StartAndServe();
    std::filesystem::create_directories(folder / "program" / "FileData");
    const std::vector<std::uint16_t> values(kSlotCount, 3);
    test::WriteAll((folder / "program" / "FileData" / "Locked.keb").string(),
                   test::EncodeImage(test::ForeignImage(512, values, 5000, 1)));
    const auto outcome = RunJob(JobRequest::LoadPreset("Locked"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, JobResult::kRefused);
    EXPECT_EQ(outcome->refusal, JobRefusal::kPassword);
    EXPECT_EQ(outcome->notices, std::vector<Txt>{Txt::DataHasPassword});
    EXPECT_EQ(host.Boxes(), std::vector<std::string>{English(Txt::DataHasPassword)});
    EXPECT_TRUE(AllWritten());
    EXPECT_EQ(WritesOf(40), 0);
}

// The processor falls silent while a preset is written: the watchdog takes the link down, the
// read-back fails, and the load ends with "Write Data Failed!".
TEST_F(Engine, ALinkLostDuringAPresetLoadShowsWriteDataFailed) {
    timingMode = kLinkNetwork;  // the writes wait out their time, so the silence is noticed
    StartAndServe();
    const auto saved = RunJob(JobRequest::SavePreset("Show"));
    ASSERT_TRUE(saved && saved->Done());
    for (int s = 39; s < 159; ++s) sim.SetValue(s, 1);
    // Silent from before the job starts: the link is declared lost only after many unanswered
    // sends, well inside the load.
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    const std::size_t seen = host.Outcomes().size();
    engine.RequestJob(JobRequest::LoadPreset("Show"));
    const auto loaded = host.WaitForOutcome(seen, 30s);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->result, JobResult::kLinkLost);
    ASSERT_FALSE(loaded->notices.empty());
    EXPECT_EQ(loaded->notices.back(), Txt::WriteDataFailed);
    EXPECT_TRUE(host.HasBox(English(Txt::WriteDataFailed)));
}

// Names that do not come are asked for twice more; the current mode's once more at the end.
TEST_F(Engine, UnansweredModeNamesAreAskedAgain) {
    loseReply = [](const std::uint8_t* frame, std::size_t n) {
        return n > 3 && frame[2] == kCmdModeName && (frame[3] == 2 || frame[3] == 5);
    };
    StartAndServe();
    // The names are read during the connection set-up; it is complete once the first set-up is.
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() >= 1; }));
    std::map<int, int> asked;
    for (const ReceivedFrame& frame : sim.ReceivedLog()) {
        if (frame.command == kCmdModeName) ++asked[frame.payload.at(0)];
    }
    const int current = sim.CurrentMode();
    for (int mode = 1; mode <= kModeCount; ++mode) {
        const int extra = mode == current ? 1 : 0;
        if (mode == 2 || mode == 5) {
            EXPECT_EQ(asked[mode], 3 + extra) << "mode " << mode;
        } else {
            // Asked once; again only when its answer came later than the pause after the
            // question, as it may on a loaded machine.
            EXPECT_GE(asked[mode], 1 + extra) << "mode " << mode;
            EXPECT_LE(asked[mode], 3 + extra) << "mode " << mode;
        }
        EXPECT_EQ(link.modeNames.Received(mode), mode != 2 && mode != 5) << "mode " << mode;
    }
}

// What the transports report is in force when the report returns: a port that closes under a
// wait ends the wait at once and takes the link down.
TEST_F(Engine, AClosedPortEndsAWaitForItsReply) {
    LinkEvents& events = engine.Events();
    events.LinkUpChanged(true);
    EXPECT_EQ(link.state.LinkUp(), 1);
    ReplyWait wait(link.state.Replies);
    events.PortClosed();
    EXPECT_TRUE(wait.For(0ms));
    EXPECT_EQ(link.state.LinkUp(), 0);
}

// A connector that never connects and keeps the module texts it is handed.
class TextConnector : public LinkConnector {
  public:
    std::int32_t TimingMode() const override { return kLinkNetwork; }
    std::string_view TitleSuffix() const override { return "-NET"; }
    void Connect(ConnectorLink& link) override {
        while (link.Pause(10)) {
        }
    }
    void Close() override {}
    bool TransportAlive() const override { return false; }
    void ModuleText(std::string_view text) override {
        std::lock_guard guard(lock_);
        texts_.emplace_back(text);
    }
    std::vector<std::string> Texts() const {
        std::lock_guard guard(lock_);
        return texts_;
    }

  private:
    mutable std::mutex lock_;
    std::vector<std::string> texts_;
};

// The WiFi module's texts inside frames (reply 87) reach the connector of the link in use.
TEST(EngineEvents, ModuleTextsInFramesReachTheConnector) {
    LinkContext link;
    test::CollectingHost host;
    link.host = &host;
    std::atomic<TextConnector*> made{nullptr};
    LinkEngine engine(
        link,
        [&](const LinkEngine::LinkChoice&, LinkEvents&) {
            auto connector = std::make_unique<TextConnector>();
            made = connector.get();
            return connector;
        },
        LinkEngine::Options{0.05, {}, "QV418N"});
    ASSERT_TRUE(engine.StartLink());
    ASSERT_TRUE(Eventually([&] { return made.load() != nullptr; }));
    const std::string line = "Get_IP:7F000005\r\n";
    const auto frame = BuildFrame(
        kCmdModuleText, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    engine.Events().Received(frame.data(), frame.size());
    EXPECT_EQ(made.load()->Texts(), std::vector<std::string>{"Get_IP:7F000005"});
    engine.StopLink();
}

}  // namespace
}  // namespace qv
