// Device jobs asked for while another is waiting or running: each does what its own request
// said, in the order they were asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "presets/preset_file.h"
#include "tests/engine/engine_fixture.h"

namespace qv {
namespace {

using test::EngineTest;
using namespace std::chrono_literals;

class OverlappingJobs : public EngineTest {
  protected:
    // Waits for the outcomes of `count` jobs after the `seen` ones already told.
    std::vector<JobOutcome> WaitForOutcomes(std::size_t seen, std::size_t count) {
        std::vector<JobOutcome> outcomes;
        for (std::size_t k = 0; k < count; ++k) {
            const auto outcome = host.WaitForOutcome(seen + k, 30s);
            if (!outcome) break;
            outcomes.push_back(*outcome);
        }
        return outcomes;
    }
    // The mode commands (recall 1, store 17) the processor took in, in order, with their modes.
    std::vector<std::pair<int, int>> ModeCommands() const {
        std::vector<std::pair<int, int>> commands;
        for (const ReceivedFrame& f : sim.ReceivedLog()) {
            if ((f.command == kCmdRecallMode || f.command == kCmdStoreMode) && !f.payload.empty()) {
                commands.emplace_back(f.command, f.payload[0]);
            }
        }
        return commands;
    }
    // The values slot 160 was written with.
    std::vector<unsigned> ModeCommandWrites() const {
        std::vector<unsigned> values;
        for (const ReceivedFrame& f : sim.ReceivedLog()) {
            if (f.command != kCmdWriteParams) continue;
            for (std::size_t g = 0; g + 4 <= f.payload.size(); g += 4) {
                if (GetBigEndian16(&f.payload[g]) == kSlotModeCommand) {
                    values.push_back(GetBigEndian16(&f.payload[g + 2]));
                }
            }
        }
        return values;
    }
    // Slots whose values a preset and the processor must agree on (the link keeps the keep-alive
    // and the mode command for itself).
    static bool Compared(int slot) { return slot != kSlotModeCommand && slot != kSlotKeepAlive; }
};

// "Load" on Meet:1 and at once "Save" on User:1: the recall goes to mode 4, the store to mode 1,
// and the meeting mode keeps what it held.
TEST_F(OverlappingJobs, ARecallAndAStoreAskedBackToBackKeepTheirModes) {
    StartAndServe();
    sim.SetValue(41, 444);
    ASSERT_TRUE(RunJob(JobRequest::StoreMode(4)));
    sim.SetValue(41, 555);
    const std::size_t seen = host.Outcomes().size();
    const auto before = ModeCommands().size();

    engine.RequestJob(JobRequest::RecallMode(4));
    engine.RequestJob(JobRequest::StoreMode(1));
    const auto outcomes = WaitForOutcomes(seen, 2);

    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0].request, JobRequest::RecallMode(4));
    EXPECT_EQ(outcomes[1].request, JobRequest::StoreMode(1));
    EXPECT_TRUE(outcomes[0].Done());
    EXPECT_TRUE(outcomes[1].Done());
    const auto commands = ModeCommands();
    EXPECT_EQ(std::vector(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end()),
              (std::vector<std::pair<int, int>>{{kCmdRecallMode, 4}, {kCmdStoreMode, 1}}));
    EXPECT_EQ(sim.CurrentMode(), 4);
    EXPECT_EQ(sim.MemoryValue(1, 41), 444);
    EXPECT_EQ(sim.MemoryValue(4, 41), 444);
    // The mode command slot only ever carried the recall's own command.
    for (const unsigned value : ModeCommandWrites()) EXPECT_EQ(value, 0x604U);
}

// Save "B", then at once load Y: B holds what the processor held before, the processor holds Y.
TEST_F(OverlappingJobs, ASaveAndALoadAskedBackToBackKeepTheirNames) {
    StartAndServe();
    for (int s = 39; s < 99; ++s) sim.SetValue(s, static_cast<std::uint16_t>(1000 + s));
    const SlotValues before = sim.Values();
    std::vector<std::int32_t> y(before.begin(), before.end());
    for (int s = 39; s < 99; ++s) y[static_cast<std::size_t>(s)] = 2000 + s;
    const std::string yPath = (folder / "program" / "FileData" / "Y.keb").string();
    std::filesystem::create_directories(folder / "program" / "FileData");
    PresetFile yFile;
    yFile.SetModel(5000);
    ASSERT_EQ(yFile.WritePresetFile(yPath, PresetFile::ValueSpan(y.data(), kSlotCount)),
              PresetResult::kOk);
    const std::size_t seen = host.Outcomes().size();

    engine.RequestJob(JobRequest::SavePreset("B"));
    engine.RequestJob(JobRequest::LoadPreset(yPath));  // the way the preset list names a file
    const auto outcomes = WaitForOutcomes(seen, 2);

    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0].request, JobRequest::SavePreset("B"));
    EXPECT_EQ(outcomes[1].request, JobRequest::LoadPreset(yPath));
    EXPECT_TRUE(outcomes[0].Done());
    EXPECT_TRUE(outcomes[1].Done());
    PresetFile b;
    ASSERT_EQ(b.ReadPresetFile((folder / "program" / "FileData" / "B.keb").string()),
              PresetResult::kOk);
    for (int s = 0; s < kSlotCount; ++s) {
        if (!Compared(s)) continue;
        EXPECT_EQ(b.Values()[static_cast<std::size_t>(s)], before[static_cast<std::size_t>(s)])
            << "B.keb, slot " << s;
    }
    PresetFile yAfter;
    ASSERT_EQ(yAfter.ReadPresetFile(yPath), PresetResult::kOk);
    EXPECT_EQ(yAfter.Values()[40], 2040);  // Y itself is untouched
    for (int s = 1; s < kSlotCount - 1; ++s) {
        if (!Compared(s) || s == kSlotCurrentMode) continue;
        EXPECT_EQ(sim.Value(s), y[static_cast<std::size_t>(s)]) << "processor, slot " << s;
    }
}

// "Save" on User:1 while a full read runs (here a preset save's): the full read brings back the
// processor's mode command slot, and the store still goes into mode 1.
TEST_F(OverlappingJobs, AStoreAskedDuringAFullReadStoresIntoTheModeAskedFor) {
    StartAndServe();
    sim.SetValue(kSlotModeCommand, 4);
    sim.SetValue(41, 555);
    std::atomic<bool> asked{false};
    sim.SetFrameObserver([&](const ReceivedFrame& frame) {
        if (frame.command == kCmdFullDump && !asked.exchange(true)) {
            engine.RequestJob(JobRequest::StoreMode(1));
        }
    });
    const std::size_t seen = host.Outcomes().size();

    engine.RequestJob(JobRequest::SavePreset("During"));
    const auto outcomes = WaitForOutcomes(seen, 2);

    ASSERT_TRUE(asked);
    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0].request, JobRequest::SavePreset("During"));
    EXPECT_EQ(outcomes[1].request, JobRequest::StoreMode(1));
    EXPECT_TRUE(outcomes[1].Done());
    EXPECT_EQ(sim.MemoryValue(1, 41), 555);
    EXPECT_NE(sim.MemoryValue(4, 41), 555);
}

}  // namespace
}  // namespace qv
