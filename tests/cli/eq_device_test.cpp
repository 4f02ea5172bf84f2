// `eq import` and `eq export` end to end against a virtual processor, through the real link
// engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/eq_commands.h"
#include "cli/eq_fit_command.h"
#include "eq_exchange/eq_text_writer.h"
#include "eq_exchange/output_eq.h"
#include "params/slot_map.h"
#include "sim/virtual_processor.h"
#include "tests/cli/run_tool.h"
#include "tests/cli/sim_device_test.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

// Adds a snapshot of the slots to SimDeviceTest, whose sim, device, context, out and err the tests
// use. A test seeds slots in sim, runs a command through device, then looks at the slots or the
// printed text.
class EqDeviceTest : public test::SimDeviceTest {
  protected:
    // The index in the result is the slot number. Values come straight from sim and not through
    // device, so the check does not lean on the path under test.
    std::vector<std::int32_t> SimValues() const {
        std::vector<std::int32_t> values;
        for (int slot = 0; slot < kSlotCount; ++slot) values.push_back(sim.Value(slot));
        return values;
    }
};

// The file sets two bands, yet the whole output is rewritten: 15 bands of 4 slots make the 60
// slots reported. The preamp line must not change a slot outside the bands.
TEST_F(EqDeviceTest, ImportChangesExactlyTheBandSlotsOfTheChosenOutput) {
    const std::string file = m_temp.Path() + "eq.txt";
    test::WriteText(file,
                    "Preamp: -3 dB\n"
                    "Filter 1: ON PK Fc 990 Hz Gain -5.2 dB Q 0.71\n"
                    "Filter 2: ON LSC Fc 48.5 Hz Gain 4.5 dB Q 0.71\n");
    // Output 2's bands hold values the import replaces everywhere, so every written slot shows.
    for (int band = 0; band < slot_map::kBandCount; ++band) {
        sim.SetValue(slot_map::BandShapeSlot(1, band), 5);
        sim.SetValue(slot_map::BandFreqSlot(1, band), 500);
        sim.SetValue(slot_map::BandGainSlot(1, band), 530);
        sim.SetValue(slot_map::BandQSlot(1, band), 300);
    }
    // Taken after the seeding, so a difference in a band slot is the import's work.
    const std::vector<std::int32_t> before = SimValues();
    EqImportOptions options;
    options.file = file;
    // The option counts outputs from 1 and the slot_map functions count from 0, so output 2 is
    // index 1 in the slot checks.
    options.output = 2;
    ASSERT_EQ(RunEqImport(options, device, context), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Written: 60 slots of output 2 on the processor."));
    const std::vector<std::int32_t> after = SimValues();
    std::vector<int> changed;
    std::vector<int> bandSlots;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The link engine's keep-alive writes its own slot on every run.
        if (after[slot] != before[slot] && slot != kSlotKeepAlive) changed.push_back(slot);
        // An output's band slots form one run, from the first band's shape to the last band's Q.
        // Both lists grow in slot order, so they compare directly.
        if (slot >= slot_map::BandShapeSlot(1, 0) && slot <= slot_map::BandQSlot(1, 14)) {
            bandSlots.push_back(slot);
        }
    }
    EXPECT_EQ(changed, bandSlots);
    EXPECT_EQ(sim.Value(slot_map::BandFreqSlot(1, 0)), 990);
    // Gain is stored as 500 plus ten times the dB value: 500 - 52 = 448.
    EXPECT_EQ(sim.Value(slot_map::BandGainSlot(1, 0)), 448);
    EXPECT_EQ(sim.Value(slot_map::BandShapeSlot(1, 1)), 6);
    // A frequency with a fraction is stored in tenths with bit 15 set, so 48.5 Hz becomes 485 plus
    // 0x8000.
    EXPECT_EQ(sim.Value(slot_map::BandFreqSlot(1, 1)), 0x8000 + 485);
}

// The fit reads the output's crossovers from the processor, and writes its bands as `set` does.
TEST_F(EqDeviceTest, FitWritesTheBandsOfTheChosenOutputToTheProcessor) {
    const std::string file = m_temp.Path() + "room.txt";
    std::string text = "frequency,spl,phase\n";
    for (double f = 20; f < 20000; f *= 1.02) {
        // Distance from 71 Hz in units of 0.05 octave. The level is 80 + 9 = 89 dB at 71 Hz and
        // about 83.3 dB one unit away, a narrow peak for the fit to cut.
        const double mode = std::log2(f / 71) / 0.05;
        text += std::to_string(f) + "," + std::to_string(80 + 9 * std::exp(-mode * mode)) + ",0\n";
    }
    test::WriteText(file, text);
    const std::vector<std::int32_t> before = SimValues();
    EqFitOptions options;
    options.measurement = file;
    options.output = 1;
    options.range = "20-500";
    ASSERT_EQ(RunEqFit(options, device, context), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Written: 60 slots of output 1 on the processor."));
    const std::vector<std::int32_t> after = SimValues();
    bool cut = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool bands =
            slot >= slot_map::BandShapeSlot(0, 0) && slot <= slot_map::BandQSlot(0, 14);
        if (!bands && slot != kSlotKeepAlive) {
            EXPECT_EQ(after[slot], before[slot]) << slot;
        }
    }
    const eq_exchange::OutputEq eq = eq_exchange::ReadOutputEq(after, 0);
    for (const eq_exchange::Band& band : eq.bands) {
        // One band cutting more than 5 dB within a tenth of an octave of 71 Hz, about 66.2 to 76.1
        // Hz, is enough. The exact placement is left to the fit.
        cut |= band.gainDb < -5 && std::fabs(std::log2(band.frequency / 71)) < 0.1;
    }
    EXPECT_TRUE(cut);
}

TEST_F(EqDeviceTest, ExportReadsTheProcessorsValues) {
    sim.SetValue(slot_map::BandGainSlot(0, 4), 560);  // band 5 at +6 dB
    sim.SetValue(slot_map::HighPassKindSlot(0), 24);
    sim.SetValue(slot_map::HighPassFreqSlot(0), 0x8000 + 802);
    // The output is left at its default, which the expected title and index 0 below require to be
    // output 1.
    EqExportOptions options;
    ASSERT_EQ(RunEqExport(options, device, context), 0) << err.str();
    eq_exchange::WriteOptions write;
    write.title = "output 1 of the processor";
    const std::vector<std::int32_t> values = SimValues();
    EXPECT_EQ(out.str(),
              eq_exchange::WriteEqText(eq_exchange::ReadOutputEq(values, 0), write).text);
    EXPECT_THAT(out.str(), HasSubstr("\nFilter 5: ON PK Fc 118 Hz Gain 6.0 dB Q 1.40\n"));
    EXPECT_THAT(out.str(), HasSubstr("\nFilter 17: ON HPQ Fc 80.2 Hz Q 0.707107\n"));
}

TEST_F(EqDeviceTest, TheCommandLineReachesTheBuiltInVirtualProcessor) {
    const std::string file = m_temp.Path() + "eq.txt";
    test::WriteText(file,
                    "Filter 1: ON PK Fc 990 Hz Gain -5.2 dB Q 0.71\nFilter 2: ON LP Fc 2012 Hz\n");
    // RunTool is handed no device, so the fixture's sim plays no part and the link option alone
    // has to supply the processor.
    const test::Outcome outcome =
        test::RunTool({"--link", "sim", "eq", "import", file, "--output", "2", "--json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(nlohmann::json::parse(outcome.out)["written"], "device");
}

}  // namespace
}  // namespace qv
