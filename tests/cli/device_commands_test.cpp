/*
 * Runs the device commands inside the test process against a virtual processor and checks both
 * ends: the status and text a command returns, and the values the processor holds afterwards. A
 * test first prepares the processor with SetValue or SetFaults, then passes a command to Run,
 * which empties the output streams and hands over the shared context. The later tests add faults,
 * a TCP server, timeouts and an interrupt from a second thread. There the rule is that a command
 * ends with a definite status and names what it could not do.
 */
#include "cli/device_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "cli/cli_context.h"
#include "link/frame.h"
#include "link/param_table.h"
#include "platform/os/interrupt.h"
#include "presets/preset_file.h"
#include "sim/tcp_server.h"
#include "sim/virtual_processor.h"
#include "tests/cli/sim_device_test.h"
#include "tests/presets/temp_folder.h"
#include "text/text_table.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

// The base class supplies the processor, the device options, the context and both streams. Changes
// to sim or device last until the end of the test, so a later command in the same test still sees
// them.
class DeviceCommands : public test::SimDeviceTest {
  protected:
    // Empties both streams first, so that the checks see only the text of the latest command.
    // Anything needed from an earlier command must be read before the next Run.
    template <typename Fn>
    int Run(Fn&& command) {
        out.str({});
        err.str({});
        return command(context);
    }
};

TEST_F(DeviceCommands, InfoDumpAndGetReportWhatTheProcessorHolds) {
    sim.SetValue(41, 512);
    ASSERT_EQ(Run([&](CliContext& c) { return RunInfo(device, true, c); }), 0) << err.str();
    const auto info = nlohmann::json::parse(out.str());
    // The raw text is compared because nlohmann::json sorts the keys of a parsed object, which
    // would hide the order in which they were printed.
    EXPECT_EQ(out.str().rfind("{\"model\":5000,\"mode\":1,\"names\":[", 0), 0U) << out.str();
    ASSERT_EQ(info["names"].size(), 6U);
    // The list counts from 0 and the modes from 1, so index 2 is mode 3.
    EXPECT_EQ(info["names"][2], sim.ModeName(3));

    ASSERT_EQ(Run([&](CliContext& c) { return RunDump(device, true, c); }), 0) << err.str();
    const auto dump = nlohmann::json::parse(out.str());
    ASSERT_EQ(dump["values"].size(), static_cast<std::size_t>(kSlotCount));
    EXPECT_EQ(dump["values"][41], 512);
    EXPECT_EQ(dump["values"][0], 5000);

    // The lines follow the order asked for, 41 before 8, not the order of the slots.
    ASSERT_EQ(Run([&](CliContext& c) { return RunGet(device, {41, 8}, false, c); }), 0);
    EXPECT_EQ(out.str(), "41=512\n8=" + std::to_string(sim.Value(8)) + "\n");
    // Slots run from 0 to 274, so 275 is the first one refused.
    EXPECT_EQ(Run([&](CliContext& c) { return RunGet(device, {275}, false, c); }), kUsageError);
}

TEST_F(DeviceCommands, SetWaitsForTheConfirmations) {
    ASSERT_EQ(Run([&](CliContext& c) {
                  return RunSet(device, {"41=520", "100=-1"}, c);
              }),
              0)
        << err.str();
    EXPECT_EQ(sim.Value(41), 520);
    // A negative value is stored as its 16-bit two's complement: 65536 - 1 = 65535.
    EXPECT_EQ(sim.Value(100), 65535);
    EXPECT_EQ(sim.Value(101), 500);  // joined channels stay off
    // In turn: no equals sign, no value, a slot that is not a number, slots past either end, a
    // value one above the 16-bit maximum, and a fraction.
    for (const char* bad : {"41", "41=", "x=1", "275=1", "-1=1", "41=65536", "41=1.5"}) {
        EXPECT_EQ(Run([&](CliContext& c) { return RunSet(device, {bad}, c); }), kUsageError) << bad;
    }
}

TEST_F(DeviceCommands, SetNamesTheSlotsTheProcessorNeverConfirms) {
    Faults f;
    f.neverConfirm = true;
    sim.SetFaults(f);
    // The arguments are valid and the processor is at fault, so the status is 1 and not
    // kUsageError.
    EXPECT_EQ(Run([&](CliContext& c) { return RunSet(device, {"41=520", "42=150"}, c); }), 1);
    EXPECT_THAT(err.str(), HasSubstr("never confirmed slots: 41 42"));
}

// A processor that keeps a value within a limit of its own: the client names the value asked for
// and the one it holds, whatever the confirmation said, and fails.
TEST_F(DeviceCommands, SetNamesAValueTheProcessorKeptWithinItsLimit) {
    // When the value sent is echoed, the confirmation says 520 while the slot holds 400, so the
    // confirmation alone cannot reveal the difference. Slot 42 has no limit and must be written
    // without being named.
    for (const bool echoesStored : {true, false}) {
        SCOPED_TRACE(echoesStored ? "echo of the value stored" : "echo of the value sent");
        Faults f;
        f.clamps = {{41, 400}};
        f.clampEchoesStored = echoesStored;
        sim.SetFaults(f);
        EXPECT_EQ(Run([&](CliContext& c) { return RunSet(device, {"41=520", "42=150"}, c); }), 1);
        EXPECT_THAT(err.str(), HasSubstr("slot 41: asked for 520, the processor holds 400"));
        EXPECT_THAT(err.str(), ::testing::Not(HasSubstr("slot 42")));
        EXPECT_EQ(sim.Value(42), 150);
    }
}

// A processor that sends no dump is read slot by slot: the dump prints what it holds.
TEST_F(DeviceCommands, DumpReadsInBatchesWhenTheProcessorSendsNoDump) {
    Faults f;
    f.ignoreDump = true;
    sim.SetFaults(f);
    sim.SetValue(41, 512);
    ASSERT_EQ(Run([&](CliContext& c) { return RunDump(device, true, c); }), 0) << err.str();
    const auto dump = nlohmann::json::parse(out.str());
    ASSERT_EQ(dump["values"].size(), static_cast<std::size_t>(kSlotCount));
    EXPECT_EQ(dump["values"][41], 512);
    EXPECT_EQ(dump["values"][200], sim.Value(200));
    // Slot 274 is the last one, so a final batch that was cut short or left out would show here.
    EXPECT_EQ(dump["values"][274], sim.Value(274));
}

TEST_F(DeviceCommands, RecallStoreAndPresetsGoThroughTheJobs) {
    EXPECT_EQ(Run([&](CliContext& c) { return RunRecall(device, 4, c); }), 0) << err.str();
    EXPECT_EQ(sim.CurrentMode(), 4);
    EXPECT_EQ(Run([&](CliContext& c) { return RunStore(device, 2, c); }), 0) << err.str();
    EXPECT_EQ(Run([&](CliContext& c) { return RunRecall(device, 7, c); }), kUsageError);
    // The two commands have different ranges: mode 4 was recalled above, but it cannot be stored
    // to.
    EXPECT_EQ(Run([&](CliContext& c) { return RunStore(device, 4, c); }), kUsageError);

    ASSERT_EQ(Run([&](CliContext& c) { return RunSavePreset(device, "Show", c); }), 0) << err.str();
    EXPECT_EQ(out.str(), DataFolder() + "Show.keb\n");
    // Changed after the save, so that the load has something to undo. If slot 60 still held 333
    // afterwards, the preset would not have reached the processor.
    sim.SetValue(60, 333);
    ASSERT_EQ(Run([&](CliContext& c) { return RunLoadPreset(device, "Show", c); }), 0) << err.str();
    EXPECT_NE(sim.Value(60), 333);
    EXPECT_EQ(Run([&](CliContext& c) { return RunLoadPreset(device, "Nowhere", c); }), 1);
    EXPECT_THAT(err.str(), HasSubstr(std::string(GetText(Txt::NoFiles, kEnglish))));
}

// Quiet, a command prints only what went wrong: not the store's success, not the save's notice
// (its path still goes to the output), but the refusal of a preset that is not there.
TEST_F(DeviceCommands, QuietPrintsOnlyFailures) {
    device.quiet = true;
    EXPECT_EQ(Run([&](CliContext& c) { return RunStore(device, 2, c); }), 0);
    EXPECT_EQ(err.str(), "");
    ASSERT_EQ(Run([&](CliContext& c) { return RunSavePreset(device, "Quiet", c); }), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), DataFolder() + "Quiet.keb\n");
    EXPECT_EQ(Run([&](CliContext& c) { return RunLoadPreset(device, "Nowhere", c); }), 1);
    EXPECT_THAT(err.str(), HasSubstr(std::string(GetText(Txt::NoFiles, kEnglish))));

    // The same store without quiet prints its success, which shows that the silence above came
    // from the option.
    device.quiet = false;
    EXPECT_EQ(Run([&](CliContext& c) { return RunStore(device, 2, c); }), 0);
    EXPECT_THAT(err.str(), HasSubstr(std::string(GetText(Txt::SaveSuccessfully, kEnglish))));
}

TEST_F(DeviceCommands, FailureNoticesAndRefusedLinksEndTheCommand) {
    Faults f;
    f.wrongModel = 4999;
    sim.SetFaults(f);
    EXPECT_EQ(Run([&](CliContext& c) { return RunInfo(device, false, c); }), 1);
    EXPECT_THAT(err.str(), HasSubstr("Equipment model is wrong!"));

    // These fail while the link text is read: missing parts, ports outside 1 to 65535, a baud rate
    // that is not a number, and unknown forms. The status is therefore kUsageError, unlike the 1
    // of the wrong model above.
    for (const char* link :
         {"tcp:", "tcp:h:0", "tcp:h:70000", "serial:", "bt:/dev/rfcomm0@fast", "x", "usb:"}) {
        device.link = link;
        EXPECT_EQ(Run([&](CliContext& c) { return RunInfo(device, false, c); }), kUsageError)
            << link;
    }
}

// Over TCP the link has the network's timing: no dump, batches only.
TEST_F(DeviceCommands, TheSameCommandsWorkOverTcp) {
    // Port 0 lets the system choose a free port, so the link text can only be built from Port()
    // once the server has started.
    TcpServer server(sim, "127.0.0.1", 0);
    ASSERT_TRUE(server.Start()) << server.Error();
    device.link = "tcp:127.0.0.1:" + std::to_string(server.Port());
    sim.SetValue(77, 4321);
    ASSERT_EQ(Run([&](CliContext& c) { return RunDump(device, true, c); }), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str())["values"][77], 4321);
    EXPECT_EQ(sim.ReceivedCount(kCmdFullDump), 0U);
    ASSERT_EQ(Run([&](CliContext& c) { return RunSet(device, {"77=1234"}, c); }), 0) << err.str();
    EXPECT_EQ(sim.Value(77), 1234);
    server.Stop();
    // Nobody listens any more.
    device.timeoutSeconds = 0.5;
    EXPECT_EQ(Run([&](CliContext& c) { return RunInfo(device, false, c); }), kDeviceTimedOut);
}

TEST_F(DeviceCommands, ASilentProcessorTimesOut) {
    Faults f;
    f.silent = true;
    sim.SetFaults(f);
    device.timeoutSeconds = 0.5;
    EXPECT_EQ(Run([&](CliContext& c) { return RunInfo(device, false, c); }), kDeviceTimedOut);
}

// The slots the client names on its error stream as not written ("... slots: 41 42").
std::set<int> SlotsNamed(const std::string& err) {
    std::set<int> slots;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("slots:");
        if (at == std::string::npos) continue;
        // Skips the six characters of "slots:". The extraction then stops at the end of the line
        // or at the first word that is not a number, so "slots: 41 42" gives 41 and 42.
        std::istringstream numbers(line.substr(at + 6));
        for (int slot = 0; numbers >> slot;) slots.insert(slot);
    }
    return slots;
}

// Dropped and damaged replies and lost connections: every slot ends with the value written, or
// is named as not written; nothing hangs.
TEST_F(DeviceCommands, FaultSoak) {
    device.timeoutSeconds = 30;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        Faults f;
        f.dropProbability = 0.05;
        f.corruptProbability = 0.05;
        f.disconnectAfter = 300;
        // A seed of its own gives each round a different course of faults, and the messages below
        // name it so that a failing round can be found.
        f.seed = seed;
        sim.SetFaults(f);
        std::vector<std::string> assignments;
        // The value depends on slot and seed, so one left from the round before cannot pass: slot
        // 41 gets 442 with seed 1 and 443 with seed 2.
        for (int s = 39; s < 70; ++s)
            assignments.push_back(std::to_string(s) + "=" +
                                  std::to_string(400 + s + static_cast<int>(seed)));
        const int status = Run([&](CliContext& c) { return RunSet(device, assignments, c); });
        ASSERT_TRUE(status == 0 || status == 1) << "seed " << seed << ": " << err.str();
        const std::set<int> named = SlotsNamed(err.str());
        if (status == 0) {
            EXPECT_TRUE(named.empty()) << "seed " << seed << ": " << err.str();
        }
        for (int s = 39; s < 70; ++s) {
            // A named slot may hold either value, because a write can arrive although its reply
            // was lost. What must not happen is an old value that nobody mentions.
            EXPECT_TRUE(sim.Value(s) == 400 + s + static_cast<int>(seed) || named.count(s) > 0)
                << "seed " << seed << " slot " << s << ": " << err.str();
        }
    }
}

// Interrupted at any moment of a preset save, the command ends and leaves no half-written
// preset: the file is either complete or not there, and nothing else is left in the folder.
TEST_F(DeviceCommands, AnInterruptedSaveLeavesNoHalfWrittenPreset) {
    for (const std::uint64_t frames : {3U, 20U, 60U}) {
        // The processor's count runs on through all rounds, so each round measures from its own
        // start.
        const std::uint64_t start = sim.ReceivedTotal();
        std::atomic<bool> ended{false};
        std::thread interrupter([&] {
            // The flag lets the thread leave when the save ends before that many frames have
            // arrived. Without it, the join below could wait forever.
            while (!ended.load() && sim.ReceivedTotal() < start + frames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            NoteInterrupt(SIGTERM);
        });
        // The status is not checked, because the interrupt may come before or after the save
        // completes and both are allowed.
        Run([&](CliContext& c) { return RunSavePreset(device, "Show", c); });
        ended = true;
        interrupter.join();
        // Must come after the join. Cleared earlier, the interrupt could still be noted by the
        // thread afterwards and would then stop the next round's save at its start.
        ClearInterrupt();
        std::error_code ec;
        // With the error code given, a folder that does not exist yields an empty range instead of
        // an exception, which covers a save stopped before it created anything.
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder(), ec)) {
            EXPECT_EQ(entry.path().filename(), "Show.keb") << "after " << frames << " frames";
            PresetFile file;
            EXPECT_EQ(file.ReadPresetFile(entry.path().string()), PresetResult::kOk);
        }
        // Removed so that a file found in the next round can only come from that round.
        std::filesystem::remove(DataFolder() + "Show.keb", ec);
    }
}

}  // namespace
}  // namespace qv
