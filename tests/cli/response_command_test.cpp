/*
 * Tests the `response` command by writing presets with chosen slot values, running the command in
 * process and parsing the frequency and level lines it prints. Flat presets fix the frequency grid
 * and the text format. A preset full of filters is compared with the sum of levels computed
 * directly by the curves functions, which checks how slots are decoded. The remaining tests cover
 * slot values that give no filter and arguments or files that must be refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "tests/cli/run_tool.h"
#include "dsp/filter_curves.h"
#include "presets/preset_file.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

using test::Outcome;
using test::RunTool;

// Keeps the printed text beside the parsed numbers, since some tests compare the exact digits and
// others compare levels within a tolerance.
struct Point {
    std::string freqText;
    std::string dbText;
    double freq;
    double db;
};

// The lines after the header, split at the comma.
std::vector<Point> ParseResponse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    // A wrong header is recorded as a failure, but parsing goes on. A field that does not start
    // with a number makes std::stod throw, which also fails the test.
    EXPECT_EQ(line, "freq_hz,db");
    std::vector<Point> points;
    while (std::getline(lines, line)) {
        const std::size_t comma = line.find(',');
        Point p{line.substr(0, comma), line.substr(comma + 1), 0, 0};
        p.freq = std::stod(p.freqText);
        p.db = std::stod(p.dbText);
        points.push_back(p);
    }
    return points;
}

using Values = std::array<std::int32_t, kPresetValueCount>;

// Both outputs with their crossovers "OFF" and every band at 0 dB; the other band slots stay 0.
Values FlatValues() {
    Values v{};
    for (int group = 0; group < 2; ++group) {
        // Output 1 has its crossover kinds in slots 23 and 27, output 2 in 31 and 35. Zero is not
        // used as the "OFF" code: that is 64 for the high-pass and 65 for the low-pass.
        v[23 + 8 * group] = 64;
        v[27 + 8 * group] = 65;
        // Each band takes four slots from 39 for output 1 and from 99 for output 2: shape,
        // frequency, gain, Q. The gain is the third, hence 41, and 500 stands for 0 dB.
        for (int band = 0; band < 15; ++band) v[41 + 60 * group + 4 * band] = 500;
    }
    return v;
}

class ResponseCommandTest : public ::testing::Test {
  protected:
    // Returns the path of the preset it wrote. It checks with EXPECT because Google Test's ASSERT
    // macros work only in functions returning void. A second call in the same test writes to the
    // same path.
    std::string Write(const Values& values) {
        const std::string path = m_temp.Path() + "p.keb";
        PresetFile data;
        data.SetModel(5000);
        EXPECT_EQ(data.WritePresetFile(path, values), PresetResult::kOk);
        return path;
    }
    test::TempFolder m_temp;
};

TEST_F(ResponseCommandTest, FlatPresetGivesZeroAtTheLogFrequencies) {
    const std::string path = Write(FlatValues());
    for (const char* output : {"1", "2"}) {
        const Outcome run = RunTool({"response", "--preset", path, "--output", output});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<Point> points = ParseResponse(run.out);
        // Has to stop the test on a mismatch, as the loop below indexes up to point 511.
        ASSERT_EQ(points.size(), 512u);
        const double span = std::log10(20000.0 / 19.0);
        for (int i : {0, 1, 255, 511}) {
            char expected[32];
            // The span is divided by the number of points, not by one less, so the grid starts at
            // 19 Hz and ends one step short of 20000 Hz; point 511 lies near 19730 Hz.
            std::snprintf(expected, sizeof expected, "%.3f", 19 * std::pow(10.0, i / 512.0 * span));
            EXPECT_EQ(points[i].freqText, expected) << i;
        }
        EXPECT_EQ(points[0].freqText, "19.000");
        // Comparing text also rules out "-0.0000", which a numeric comparison would let through.
        for (const Point& p : points) ASSERT_EQ(p.dbText, "0.0000") << p.freqText;
    }
    const Outcome few = RunTool({"response", "--preset", path, "--output", "1", "--points", "3"});
    // With three points each step multiplies by the cube root of 20000 / 19, about 10.17: 19,
    // 193.277, 1966.095.
    EXPECT_EQ(few.out, "freq_hz,db\n19.000,0.0000\n193.277,0.0000\n1966.095,0.0000\n");
}

// Output 2 carries filters in every encoding; output 1 stays flat. The expected levels come from
// the filter curves given the engineering values directly, so the test checks the slot decoding
// and the sum.
TEST_F(ResponseCommandTest, DecodesTheGroupsSlotsAndSumsTheirLevels) {
    Values v = FlatValues();
    v[31] = 20;            // high-pass Butterworth 24 dB/Oct
    v[32] = 0x8000 + 506;  // at 50.6 Hz, in tenths with bit 15 set
    v[35] = 25;            // low-pass Linkwitz-Riley 24 dB/Oct
    v[36] = 10225;         // at 10225 Hz
    // Band numbers here count from 0, so this is the fourth band and its slots are 111 to 114.
    const int band3 = 99 + 4 * 3;
    v[band3] = 7;         // peaking
    v[band3 + 1] = 1000;  // 1000 Hz
    v[band3 + 2] = 560;   // +6.0 dB
    v[band3 + 3] = 140;   // Q 1.40
    const int band7 = 99 + 4 * 7;
    v[band7] = 6;                 // low shelf
    v[band7 + 1] = 0x8000 + 987;  // 98.7 Hz
    v[band7 + 2] = 465;           // -3.5 dB
    v[band7 + 3] = 500;           // Q 5.00
    // The last band, in slots 155 to 158, catches a decoder that stops one band early.
    const int band14 = 99 + 4 * 14;
    v[band14] = 5;  // high shelf
    v[band14 + 1] = 6526;
    v[band14 + 2] = 260;  // -24.0 dB
    v[band14 + 3] = 71;
    const std::string path = Write(v);

    const Outcome run = RunTool({"response", "--preset", path, "--output", "2", "--points", "805"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<Point> points = ParseResponse(run.out);
    ASSERT_EQ(points.size(), 805u);

    // Must have as many columns as the points requested above, or the levels would belong to other
    // frequencies.
    const curves::ColumnTable table(805);
    std::vector<double> expected(805, 0.0);
    std::vector<double> levels(805);
    // Adds whatever levels holds at that moment, so it has to run after each curve call and before
    // the next one reuses the buffer. Filters in series multiply their gains, which means their dB
    // levels add.
    const auto add = [&] {
        for (int i = 0; i < 805; ++i) expected[i] += levels[i];
    };
    curves::CrossoverLevels(table, 20, 50.6, levels);
    add();
    curves::CrossoverLevels(table, 25, 10225, levels);
    add();
    curves::BandLevels(table, 7, 1000, 6.0, 1.4, levels);
    add();
    curves::BandLevels(table, 6, 98.7, -3.5, 5.0, levels);
    add();
    curves::BandLevels(table, 5, 6526, -24.0, 0.71, levels);
    add();
    // The command prints four decimals, so rounding alone may move a level by half of 0.0001, and
    // the tolerance allows just that.
    for (int i = 0; i < 805; ++i) ASSERT_NEAR(points[i].db, expected[i], 0.00005) << i;

    // Output 1 must stay flat although the same preset holds filters for output 2, which shows
    // that the two groups of slots are kept apart.
    const Outcome other = RunTool({"response", "--preset", path, "--output", "1"});
    for (const Point& p : ParseResponse(other.out)) ASSERT_EQ(p.dbText, "0.0000");
}

// Odd slot values are not errors: the command still exits with 0, treats them as no filter and
// names them on err.
TEST_F(ResponseCommandTest, CodesOfNoFilterAndBandsOfNoResponseAreFlatAndReported) {
    Values v = FlatValues();
    v[23] = 33;  // no crossover code at all
    v[27] = 20;  // a high-pass code in the low-pass slot
    // A real corner frequency, so the curve would not be flat if the misplaced code were taken as
    // a filter.
    v[28] = 1000;
    // Slot 49 is the gain of band index 2, which the message counts from 1 as band 3. The value is
    // 500 + 120, and Q keeps the 0 from FlatValues.
    v[39 + 4 * 2 + 2] = 620;  // band 3 at +12 dB with Q 0
    const std::string path = Write(v);
    const Outcome run = RunTool({"response", "--preset", path, "--output", "1", "--points", "16"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("33 in slot 23 is not a high-pass crossover code"));
    EXPECT_THAT(run.err, HasSubstr("20 in slot 27 is not a low-pass crossover code"));
    EXPECT_THAT(run.err, HasSubstr("band 3"));
    for (const Point& p : ParseResponse(run.out)) EXPECT_EQ(p.dbText, "0.0000");
}

TEST_F(ResponseCommandTest, BadArgumentsAndFilesExitWithTheirCodes) {
    const std::string path = Write(FlatValues());
    // The case below names this file without its extension, so status 6 also shows that .keb was
    // added; otherwise it would be reported as missing with 4.
    std::ofstream(m_temp.Path() + "bad.keb") << "not a preset";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"response", "--output", "1"}, 2},
        {{"response", "--preset", path}, 2},
        {{"response", "--preset", path, "--output", "3"}, 2},
        {{"response", "--preset", path, "--output", "0"}, 2},
        {{"response", "--preset", path, "--output", "1", "--points", "0"}, 2},
        {{"response", "--preset", path, "--output", "1", "--points", "many"}, 2},
        {{"response", "--preset", path, "--output", "1", "--points", "2000000"}, 2},
        {{"response", "--preset", "", "--output", "1"}, 2},
        {{"response", "--preset", m_temp.Path() + "missing", "--output", "1"}, 4},
        {{"response", "--preset", m_temp.Path() + "bad", "--output", "1"}, 6},
    };
    for (const Case& c : cases) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args);
        // A refused run must print nothing on out, not even the header line, so a caller cannot
        // mistake it for an empty response.
        EXPECT_EQ(run.out, "") << ::testing::PrintToString(c.args);
        EXPECT_NE(run.err, "") << ::testing::PrintToString(c.args);
    }
    EXPECT_THAT(RunTool({"--help"}).out, HasSubstr("response"));
    EXPECT_THAT(RunTool({"response", "--help"}).out, HasSubstr("--points"));
}

}  // namespace
}  // namespace qv
