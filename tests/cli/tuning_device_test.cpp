// The settings by name end to end against a virtual processor, through the real link engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/setting_commands.h"
#include "cli/tuning_commands.h"
#include "params/slot_map.h"
#include "presets/preset_file.h"
#include "tests/cli/sim_device_test.h"

namespace qv {
namespace {

using namespace slot_map;
using ::testing::HasSubstr;

class TuningDeviceTest : public test::SimDeviceTest {
  protected:
    std::vector<std::int32_t> SimValues() const {
        std::vector<std::int32_t> values;
        for (int slot = 0; slot < kSlotCount; ++slot) values.push_back(sim.Value(slot));
        return values;
    }

    // The slots that changed, without the keep-alive the link writes on every run.
    static std::vector<int> Changed(const std::vector<std::int32_t>& before,
                                    const std::vector<std::int32_t>& after) {
        std::vector<int> changed;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (before[slot] != after[slot] && slot != kSlotKeepAlive) changed.push_back(slot);
        }
        return changed;
    }

    int Set(std::vector<std::string> assignments) {
        SetOptions options;
        options.assignments = std::move(assignments);
        return RunNamedSet(options, device, context);
    }

    int Get(std::vector<std::string> names) {
        GetOptions options;
        options.names = std::move(names);
        return RunNamedGet(options, device, context);
    }

    std::string Text(const std::string& name, const std::string& text) const {
        test::WriteText(m_temp.Path() + name, text);
        return m_temp.Path() + name;
    }
};

TEST_F(TuningDeviceTest, SetWritesWhatItNamesAndWaitsForTheConfirmations) {
    const std::vector<std::int32_t> before = SimValues();
    ASSERT_EQ(Set({"out1.band3.gain=-2.5dB", "out2.hpf.type=linkwitz", "master.on=off",
                   "route.in2.out1=on"}),
              0)
        << err.str();
    EXPECT_EQ(sim.Value(BandGainSlot(0, 2)), 475);
    EXPECT_EQ(sim.Value(HighPassKindSlot(1)), 68);  // the processor's Butterworth off, now Linkwitz
    EXPECT_EQ(sim.Value(kSlotMasterVolume), 80);    // the position kept, the switch off
    EXPECT_EQ(sim.Value(RouteSlot(1, 0)), 25601);
    EXPECT_EQ(Changed(before, SimValues()),
              (std::vector<int>{kSlotMasterVolume, RouteSlot(1, 0), HighPassKindSlot(1),
                                BandGainSlot(0, 2)}));

    // "joint = on" writes output 1 onto output 2 as well.
    ASSERT_EQ(Set({"joint=on", "out1.band1.gain=+3dB"}), 0) << err.str();
    EXPECT_EQ(sim.Value(BandGainSlot(1, 0)), 530);
    EXPECT_EQ(sim.Value(BandGainSlot(1, 2)), 475);
    EXPECT_EQ(sim.Value(HighPassKindSlot(1)), sim.Value(HighPassKindSlot(0)));
    EXPECT_EQ(sim.Value(RouteSlot(0, 1)), sim.Value(RouteSlot(0, 0)));
}

TEST_F(TuningDeviceTest, ARefusedSetReachesNoProcessor) {
    const std::uint64_t received = sim.ReceivedTotal();
    EXPECT_EQ(Set({"out1.band3.gain=-2.5dB", "out1.band3.freq=1200Hz"}), 2);
    EXPECT_THAT(err.str(), HasSubstr("out1.band3.freq: '1200Hz' lies between"));
    EXPECT_EQ(sim.ReceivedTotal(), received);  // not even linked
    EXPECT_EQ(sim.Value(BandGainSlot(0, 2)), 500);
}

TEST_F(TuningDeviceTest, GetReadsTheProcessor) {
    sim.SetValue(BandGainSlot(0, 2), 475);
    ASSERT_EQ(Get({"out1.band3", "fbs.*"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "fbs.notch = on\nfbs.points = 12\nfbs.depth = -12dB\nfbs.speed = default\n"
              "fbs.shift = off 3.0Hz\nout1.band3 = peak 48.5Hz -2.5dB Q1.40\n"
              "fbs.clear = no\nfbs.inuse = L0 R0\n");
}

// A tuning exported from the processor and applied to a blank preset holds what the processor
// holds; diff says so. Applied back to a processor, the lines of the processor's own state stay
// out.
TEST_F(TuningDeviceTest, ExportApplyAndDiffAcrossProcessorAndPreset) {
    sim.SetValue(BandGainSlot(1, 7), 380);
    sim.SetValue(LowPassKindSlot(0), 25);
    const std::string tuning = m_temp.Path() + "hall.txt";
    ASSERT_EQ(RunExport({"", tuning}, device, context), 0) << err.str();
    const std::string preset = m_temp.Path() + "hall.keb";
    PresetFile blank;
    blank.SetModel(5000);
    const std::vector<std::int32_t> zeros(kSlotCount, 0);
    ASSERT_EQ(blank.WritePresetFile(preset, PresetFile::ValueSpan(zeros.data(), 275)),
              PresetResult::kOk);
    EXPECT_EQ(RunDiff({"device", preset, false}, device, context), 1);
    ASSERT_EQ(RunApply({tuning, preset, false, false}, device, context), 0) << err.str();
    out.str("");
    EXPECT_EQ(RunDiff({"device", preset, false}, device, context), 0) << out.str();

    // Another processor state, then the tuning applied back: the tuning returns, the
    // processor's identity, clear command and notch counts are not written.
    sim.SetValue(BandGainSlot(1, 7), 500);
    sim.SetValue(kSlotClearNotches, 0);
    const std::vector<std::int32_t> before = SimValues();
    test::WriteText(tuning, "fbs.clear = yes\nslot.0 = 4000\nout2.band8.gain = -12dB\n");
    err.str("");
    ASSERT_EQ(RunApply({tuning, "", false, false}, device, context), 0) << err.str();
    EXPECT_THAT(err.str(),
                HasSubstr("not written to a processor, its own state: fbs.clear slot.0"));
    EXPECT_EQ(Changed(before, SimValues()), std::vector<int>{BandGainSlot(1, 7)});
    EXPECT_EQ(sim.Value(BandGainSlot(1, 7)), 380);
}

TEST_F(TuningDeviceTest, DryRunReadsButNeverWrites) {
    const std::string tuning = Text("t.txt", "out1.eq = off\n");
    const std::vector<std::int32_t> before = SimValues();
    ASSERT_EQ(RunApply({tuning, "", true, false}, device, context), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("out1.eq: on -> off\nDry run: 1 setting would change in the "
                                     "processor on sim; nothing written.\n"));
    EXPECT_TRUE(Changed(before, SimValues()).empty());
}

}  // namespace
}  // namespace qv
