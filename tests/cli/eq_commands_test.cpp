/*
 * Checks the export, import and fit of equalizer filters by running the tool on text files and on
 * a preset in a temporary folder. The fixture writes a known preset before each test; a test runs
 * the tool, then reads the preset again and compares it with the state before and with the tool's
 * own report. Two promises run through the tests: a successful command changes only the slots of
 * the output it was given, and a dry run or a refused input leaves the preset file as it was, byte
 * for byte. Filters that the processor cannot hold exactly are moved to its nearest steps, and the
 * tests follow such changes by their numbers.
 */
#include "cli/eq_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/response_command.h"
#include "dsp/filter_curves.h"
#include "params/slot_map.h"
#include "presets/preset_file.h"
#include "tests/cli/run_tool.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

using test::Outcome;
using test::RunTool;
using ::testing::HasSubstr;

using Values = std::array<std::int32_t, kPresetValueCount>;

// Output 1 with bands of every shape and a Butterworth 18 high pass and Linkwitz-Riley 24 low
// pass; output 2 flat; every other slot a value of its own, so that any stray write shows.
Values HallValues() {
    Values v{};
    for (std::size_t slot = 0; slot < kPresetValueCount; ++slot) {
        // The filler runs from 1 to 100 and starts again, so slots 0 and 100 both hold 1. No slot
        // is 0 and neighbours differ, so a slot that is cleared or shifted by one is noticed.
        v[slot] = static_cast<std::int32_t>(1 + slot % 100);
    }
    for (int group = 0; group < 2; ++group) {
        for (int band = 0; band < slot_map::kBandCount; ++band) {
            v[slot_map::BandShapeSlot(group, band)] = 7;
            v[slot_map::BandFreqSlot(group, band)] = 1000;
            // Gain is stored in tenths of a dB around 500, so 500 is 0 dB and these bands change
            // nothing. Below, 545 gives (545 - 500) / 10 = +4.5 dB and 440 gives -6 dB.
            v[slot_map::BandGainSlot(group, band)] = 500;
            v[slot_map::BandQSlot(group, band)] = 140;
        }
    }
    // Sets a band of output 1 only, which is group 0; outputs count from 1 on the command line and
    // from 0 in the slot map.
    auto band = [&v](int b, int shape, int freq, int gain, int q) {
        v[slot_map::BandShapeSlot(0, b)] = shape;
        v[slot_map::BandFreqSlot(0, b)] = freq;
        v[slot_map::BandGainSlot(0, b)] = gain;
        v[slot_map::BandQSlot(0, b)] = q;
    };
    // With 0x8000 added, a frequency counts in tenths of a hertz: 485 is 48.5 Hz. Without it the
    // number is whole hertz, as in the 295 below. Q is stored in hundredths, so 71 is 0.71.
    band(0, 6, 0x8000 + 485, 545, 71);  // low shelf 48.5 Hz +4.5 dB Q 0.71
    band(6, 7, 295, 468, 240);          // peaking 295 Hz -3.2 dB Q 2.4
    band(14, 5, 10225, 440, 100);       // high shelf 10225 Hz -6 dB Q 1
    v[slot_map::HighPassKindSlot(0)] = 14;
    // 80.2 Hz, again in tenths.
    v[slot_map::HighPassFreqSlot(0)] = 0x8000 + 802;
    v[slot_map::LowPassKindSlot(0)] = 25;
    v[slot_map::LowPassFreqSlot(0)] = 2012;
    // These codes leave output 2 without crossovers. Its two crossover frequency slots keep their
    // filler values, which have no effect on the flat response.
    v[slot_map::HighPassKindSlot(1)] = 64;
    v[slot_map::LowPassKindSlot(1)] = 65;
    return v;
}

// Every test starts from its own copy of the preset, so a test may overwrite it freely.
class EqCommandsTest : public ::testing::Test {
  protected:
    // The path is built from m_temp, which therefore has to stay declared before m_preset: members
    // are initialised in the order of their declaration, whatever the order written here.
    EqCommandsTest() : m_preset(m_temp.Path() + "Hall.keb") {
        PresetFile data;
        data.SetModel(5000);
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(data.WritePresetFile(m_preset, HallValues()), PresetResult::kOk);
    }

    std::string File(const std::string& name, const std::string& text) const {
        const std::string path = m_temp.Path() + name;
        test::WriteText(path, text);
        return path;
    }

    // Reads the file again at each call, so a test gets a snapshot by calling it before and after
    // a command. The values are copied out because the PresetFile ends with this function.
    std::vector<std::int32_t> PresetValues() const {
        PresetFile data;
        EXPECT_EQ(data.ReadPresetFile(m_preset), PresetResult::kOk);
        return {data.Values().begin(), data.Values().begin() + kPresetValueCount};
    }

    test::TempFolder m_temp;
    std::string m_preset;
};

TEST_F(EqCommandsTest, ExportThenImportIntoTheOtherOutputGivesTheSameResponse) {
    for (const char* format : {"peq", "measurement"}) {
        const std::string text = m_temp.Path() + "out1.txt";
        // The first export goes to the standard output and the second to a file; both must hold
        // the same filters.
        const Outcome exported =
            RunTool({"eq", "export", "--preset", m_preset, "--output", "1", "--format", format});
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_THAT(exported.err, HasSubstr("note: the high-pass crossover (Butterworth 18"));
        ASSERT_EQ(RunTool({"eq", "export", "--preset", m_preset, "--output", "1", "--format",
                           format, "-o", text})
                      .status,
                  0);
        // Only the date line may differ between the two runs.
        EXPECT_EQ(test::ReadText(text).substr(test::ReadText(text).find("Filter")),
                  exported.out.substr(exported.out.find("Filter")));

        // Taken anew in each round, because the first round has already changed output 2.
        const std::vector<std::int32_t> before = PresetValues();
        const Outcome imported =
            RunTool({"eq", "import", text, "--preset", m_preset, "--output", "2"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        // The exported filters already lie on the processor's steps, so importing them moves
        // nothing and the largest difference is zero.
        EXPECT_THAT(imported.out, HasSubstr("20 kHz: 0.000 dB\n"));
        // 15 bands of 4 slots make 60, and a kind and a frequency for each of the two crossovers
        // make 64.
        EXPECT_THAT(imported.out, HasSubstr("Written: 64 slots of output 2 in " + m_preset));
        const std::vector<std::int32_t> after = PresetValues();
        for (int slot = 0; slot < static_cast<int>(kPresetValueCount); ++slot) {
            // The bands of an output lie in one run of slots, from the first band's shape to the
            // last band's Q. The crossover slots are outside that run and have to be named one by
            // one.
            const bool output2 =
                (slot >= slot_map::BandShapeSlot(1, 0) && slot <= slot_map::BandQSlot(1, 14)) ||
                slot == slot_map::HighPassKindSlot(1) || slot == slot_map::HighPassFreqSlot(1) ||
                slot == slot_map::LowPassKindSlot(1) || slot == slot_map::LowPassFreqSlot(1);
            EXPECT_TRUE(output2 || after[slot] == before[slot]) << "slot " << slot;
        }
        // One table serves both outputs, so the same index means the same frequency in both
        // curves.
        const curves::ColumnTable table(kDefaultResponsePoints);
        std::ostringstream warnings;
        const std::vector<double> one = OutputResponse(after, 0, table, warnings);
        const std::vector<double> two = OutputResponse(after, 1, table, warnings);
        EXPECT_EQ(warnings.str(), "");
        for (std::size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(two[i], one[i], 0.0005) << i;
        EXPECT_NE(one[0], 0.0);  // the high pass is there
    }
}

TEST_F(EqCommandsTest, DryRunAndJsonPrintTheReportAndWriteNothing) {
    const std::string file = File("peq.txt",
                                  "Preamp: -6.8 dB\n"
                                  "Filter 1: ON PK Fc 1000 Hz Gain -5.2 dB Q 0.70\n"
                                  "Filter 2: ON LS Fc 105 Hz Gain 3 dB\n"
                                  "Filter 3: ON HP Fc 30 Hz\n");
    const std::vector<std::uint8_t> bytes = test::ReadAll(m_preset);
    const Outcome text =
        RunTool({"eq", "import", file, "--preset", m_preset, "--output", "1", "--dry-run"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("line 2: PK 1000 Hz -5.2 dB Q 0.7"));
    // The nearest steps are 990 Hz for 1000 Hz and 0.71 for a Q of 0.70, while the gain fits as it
    // is.
    EXPECT_THAT(text.out, HasSubstr("-> band 1: PK 990 Hz -5.2 dB Q 0.71"));
    // The file gives no Q for this shelf, so 0.71 is used.
    EXPECT_THAT(text.out, HasSubstr("-> band 2: LS 105 Hz +3.0 dB Q 0.71"));
    // A high-pass line uses no band. It sets the output's crossover, here moved from 30 to 30.3
    // Hz.
    EXPECT_THAT(text.out, HasSubstr("high-pass Butterworth 12 dB/Oct at 30.3 Hz"));
    EXPECT_THAT(text.out, HasSubstr("line 1: Preamp -6.8 dB: this processor has no preamp"));
    EXPECT_THAT(text.out, HasSubstr("Dry run: nothing written.\n"));

    // A dry run needs no preset, since the report depends on the filter file and the output number
    // alone.
    const Outcome json = RunTool({"eq", "import", file, "--output", "2", "--dry-run", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["written"], false);
    EXPECT_EQ(report["filters"][1]["applied"]["type"], "LS");
    EXPECT_EQ(report["crossovers"][0]["applied"]["code"], 8);
    // 60 band slots and the two of the high pass. The file has no low pass, so those two slots are
    // left out.
    EXPECT_EQ(report["slots"].size(), 62U);
    EXPECT_EQ(report["slots"]["99"], 7);  // output 2's first band
    EXPECT_EQ(report["not_applied"][0]["line"], 1);
    // Moving 1000 Hz to 990 Hz alone makes the difference larger than zero.
    EXPECT_GT(report["max_diff_db"].get<double>(), 0.0);
    EXPECT_EQ(test::ReadAll(m_preset), bytes);

    // The dash reads the filters from standard input, which RunTool fills from its second
    // argument. At 990 Hz with a Q of 1 the filter fits exactly, hence the 0.000.
    const Outcome piped = RunTool({"eq", "import", "-", "--output", "1", "--dry-run"},
                                  "Filter: ON PK Fc 990 Hz Gain 1 dB Q 1\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_THAT(piped.out, HasSubstr("20 kHz: 0.000 dB\n"));
}

TEST_F(EqCommandsTest, BadInputExitsWithItsStatusAndWritesNothing) {
    // One filter more than an output has bands, at 100 to 1600 Hz. All have the same gain, so none
    // is an obvious one to drop.
    const std::string sixteen = [] {
        std::string text;
        for (int i = 1; i <= 16; ++i) {
            text += "Filter: ON PK Fc " + std::to_string(100 * i) + " Hz Gain 1 dB Q 1\n";
        }
        return text;
    }();
    const std::string garbage = File("garbage.txt", "Filter 1: ON PK Fc 100 Hz\nrubbish\n");
    const std::string many = File("many.txt", sixteen);
    const std::string good = File("good.txt", "Filter 1: ON PK Fc 990 Hz Gain 1 dB Q 1\n");
    const std::string damaged = File("damaged.keb", "not a preset");
    const std::vector<std::uint8_t> bytes = test::ReadAll(m_preset);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The statuses tell the causes apart: 2 for bad arguments or filter text, 4 for a file that
    // cannot be opened, 5 for one that cannot be created, and 6 for a damaged preset.
    const Case cases[] = {
        {{"eq", "import", garbage, "--preset", m_preset, "--output", "1"},
         2,
         "garbage.txt:1: the PK filter has no Gain; nothing written"},
        {{"eq", "import", many, "--preset", m_preset, "--output", "1"},
         2,
         "16 band filters with a gain; an output has 15 bands (--keep-largest keeps"},
        {{"eq", "import", m_temp.Path() + "missing.txt", "--preset", m_preset, "--output", "1"},
         4,
         "cannot open"},
        {{"eq", "import", good, "--preset", m_temp.Path() + "missing", "--output", "1"},
         4,
         "cannot open"},
        {{"eq", "import", good, "--preset", damaged, "--output", "1"}, 6, "damaged"},
        {{"eq", "export", "--preset", damaged, "--output", "1"}, 6, "damaged"},
        {{"eq", "export", "--preset", m_preset, "--output", "1", "-o",
          m_temp.Path() + "no/such/folder.txt"},
         5,
         "cannot create"},
        {{"--link", "sim", "eq", "import", good, "--preset", m_preset, "--output", "1"},
         2,
         "either --preset or --link"},
        {{"eq", "export", "--preset", m_preset, "--output", "3"}, 2, "--output"},
        {{"eq", "export", "--preset", m_preset, "--output", "1", "--format", "csv"}, 2, "--format"},
        {{"eq", "import", good, "--output", "1", "--dry-run", "--bogus"}, 2, "--bogus"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.message << "\n" << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(c.message));
        EXPECT_EQ(outcome.out, "") << c.message;
    }
    // Compared once after the loop, which covers all the cases, as a write by any of them would
    // remain in the file.
    EXPECT_EQ(test::ReadAll(m_preset), bytes);
    // Asked for, the 15 largest are kept and the one left out is in the report.
    const Outcome kept =
        RunTool({"eq", "import", many, "--output", "1", "--dry-run", "--keep-largest"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    // All gains are equal here, and the filter left out is the last one in the file.
    EXPECT_THAT(kept.out, HasSubstr("line 16: PK 1600 Hz +1 dB Q 1"));
    EXPECT_THAT(kept.out, HasSubstr("not applied: only the 15 band filters of largest |gain|"));
}

// A loudspeaker measurement as a measurement program exports it: a bass hump and a treble dip.
std::string SpeakerText() {
    std::string text = "* Measurement export\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
    char line[64];
    // Each frequency is 1 % above the one before, giving even spacing on a logarithmic scale. The
    // points reach past 20 to 20000 Hz on both sides.
    for (double f = 15; f < 22000; f *= 1.01) {
        // Distances in octaves from each centre, divided by a width. At 90 Hz the hump term is 0
        // and the level is 86 + 6 = 92 dB; at 5000 Hz the dip gives 86 - 5 = 81 dB.
        const double hump = std::log2(f / 90) / 0.6, dip = std::log2(f / 5000) / 0.45;
        std::snprintf(line, sizeof line, "%.3f %.3f 0.0\n", f,
                      86 + 6 * std::exp(-hump * hump) - 5 * std::exp(-dip * dip));
        text += line;
    }
    return text;
}

TEST_F(EqCommandsTest, FitWritesOnlyTheBandsOfItsOutputAndItsCurves) {
    const std::string measurement = File("speaker.txt", SpeakerText());
    const std::string csv = m_temp.Path() + "fit.csv";
    const std::vector<std::int32_t> before = PresetValues();
    const Outcome fitted = RunTool({"eq", "fit", measurement, "--preset", m_preset, "--output", "2",
                                    "--range", "30-16k", "--csv", csv, "--json"});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    const nlohmann::json json = nlohmann::json::parse(fitted.out);
    // After a write this field names the target as text; in a dry run it is the boolean false.
    EXPECT_EQ(json["written"], "preset");
    EXPECT_LT(json["error_after"]["rms_db"].get<double>(), 0.3);
    EXPECT_GT(json["error_before"]["rms_db"].get<double>(), 1.5);
    // 15 bands of 4 slots. Unlike an import, a fit sets no crossover slots.
    EXPECT_EQ(json["slots"].size(), 60u);
    const std::vector<std::int32_t> after = PresetValues();
    for (int slot = 0; slot < static_cast<int>(kPresetValueCount); ++slot) {
        const bool bands =
            slot >= slot_map::BandShapeSlot(1, 0) && slot <= slot_map::BandQSlot(1, 14);
        // Inside the bands the file must hold what the report says, and elsewhere what it held
        // before. The report therefore has to list every band slot, including bands the fit left
        // unused.
        const nlohmann::json expected =
            bands ? json["slots"][std::to_string(slot)] : nlohmann::json(before[slot]);
        EXPECT_EQ(after[slot], expected.get<int>()) << "slot " << slot;
    }
    // The CSV holds the curves the report measured, one line per grid point.
    const std::string curves = test::ReadText(csv);
    EXPECT_EQ(curves.substr(0, curves.find('\n')),
              "frequency_hz,measurement_db,target_db,predicted_db");
    // The extra line is the heading. Counting line ends also requires one after the last point.
    EXPECT_EQ(std::count(curves.begin(), curves.end(), '\n'), json["points"].get<int>() + 1);

    // A dry run prints the same fit and writes nothing.
    const std::vector<std::uint8_t> bytes = test::ReadAll(m_preset);
    const Outcome dry = RunTool({"eq", "fit", measurement, "--preset", m_preset, "--output", "2",
                                 "--range", "30-16k", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_THAT(dry.out, HasSubstr("Fit of output 2: 30.0-16000 Hz"));
    EXPECT_THAT(dry.out, HasSubstr("Error after:  RMS 0."));
    EXPECT_THAT(dry.out, HasSubstr("Dry run: nothing written.\n"));
    EXPECT_EQ(test::ReadAll(m_preset), bytes);
}

TEST_F(EqCommandsTest, FitRefusesBadInputAndWritesNothing) {
    const std::string good = File("good.txt", SpeakerText());
    const std::string nan = File("nan.txt", "* export\n20 70\n30 nan\n");
    const std::string down = File("down.txt", "20 70\n30 71\n25 72\n");
    const std::string sparse = File("sparse.txt", "20 70\n2000 70\n20000 70\n");
    const std::string csv = m_temp.Path() + "never.csv";
    const std::vector<std::uint8_t> bytes = test::ReadAll(m_preset);
    // The first entry of extra is the measurement, and options may follow. The loop adds the
    // arguments common to all cases, so a row shows only what makes it fail.
    struct Case {
        std::vector<std::string> extra;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{nan}, 2, "nan.txt:3: 'nan' is not a finite number; nothing written"},
        {{down}, 2, "down.txt:3: the frequency 25 Hz is not above the one before it (30 Hz)"},
        {{sparse}, 2, "only 3 points of the measurement lie in 20-20000 Hz"},
        {{m_temp.Path() + "missing.txt"}, 4, "cannot open"},
        {{good, "--range", "20-30000"}, 2, "'20-30000' is no range"},
        {{good, "--smoothing", "1/200"}, 2, "'1/200' is no smoothing"},
        {{good, "--target", "tilt:x"}, 2, "'tilt:x' is no target"},
        {{good, "--target", nan}, 2, "nan.txt:3:"},
        {{good, "--bands", "16"}, 2, "16 bands: an output has 1 to 15"},
        {{good, "--max-boost", "13"}, 2, "the processor's bands reach +12 dB at most"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"eq", "fit"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        for (const char* more : {"--preset", m_preset.c_str(), "--output", "1", "--csv"}) {
            args.push_back(more);
        }
        args.push_back(csv);
        const Outcome outcome = RunTool(args);
        EXPECT_EQ(outcome.status, c.status) << c.message << "\n" << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(c.message));
        EXPECT_EQ(outcome.out, "") << c.message;
    }
    const Outcome both =
        RunTool({"--link", "sim", "eq", "fit", good, "--preset", m_preset, "--output", "1"});
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.err, HasSubstr("either --preset or --link"));
    EXPECT_EQ(test::ReadAll(m_preset), bytes);
    // Every case in the loop asked for this file, so its absence shows that a refused fit does not
    // even create its curve output.
    EXPECT_FALSE(std::filesystem::exists(csv));
}

TEST_F(EqCommandsTest, ImportRefitBeatsSnappingAndSaysSo) {
    const std::string narrow = File("narrow.txt",
                                    "Filter 1: ON PK Fc 57 Hz Gain -9.0 dB Q 12.0\n"
                                    "Filter 2: ON PK Fc 33 Hz Gain 4.5 dB Q 1.1\n");
    // The plain import serves as the yardstick. It is a dry run without a preset, so it cannot
    // affect the refit that follows.
    const Outcome snapped =
        RunTool({"eq", "import", narrow, "--output", "1", "--dry-run", "--json"});
    const Outcome refit = RunTool(
        {"eq", "import", narrow, "--preset", m_preset, "--output", "1", "--refit", "--json"});
    ASSERT_EQ(refit.status, 0) << refit.err;
    const nlohmann::json before = nlohmann::json::parse(snapped.out);
    const nlohmann::json after = nlohmann::json::parse(refit.out);
    // The refit must leave less than a third of the difference. The narrow filter with a Q of 12
    // makes snapping each filter alone costly.
    EXPECT_LT(after["max_diff_db"].get<double>(), before["max_diff_db"].get<double>() / 3);
    EXPECT_EQ(after["written"], "preset");
    const std::vector<std::int32_t> values = PresetValues();
    // The keys are slot numbers as text, so they are converted before they index the values read
    // back from the file.
    for (const auto& [slot, value] : after["slots"].items()) {
        EXPECT_EQ(values[std::stoul(slot)], value.get<int>()) << slot;
    }
    const Outcome text = RunTool({"eq", "import", narrow, "--output", "1", "--dry-run", "--refit"});
    // The refit may use bands beyond the two in the file, and the report has to mark those as its
    // own.
    EXPECT_THAT(text.out, HasSubstr("(added by the joint refit)"));
    EXPECT_THAT(text.out, HasSubstr("snapping filter by filter gives 1.704 dB"));
}

}  // namespace
}  // namespace qv
