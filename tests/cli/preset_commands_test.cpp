/*
 * Runs the preset subcommands in process through RunTool and checks the exit status together with
 * what lands on each output stream. Presets travel through a temporary folder: `preset write`
 * creates the file and `preset show` reads it back as JSON or text. Failures must give a distinct
 * status: 2 for unusable arguments or values, 4 for a missing file, 5 for a file that cannot be
 * written and 6 for a damaged one. The last test covers help and usage mistakes and needs no
 * files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"
#include "tests/cli/run_tool.h"
#include "presets/preset_file.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

using test::Outcome;
using test::RunTool;

// True when the first newline is also the last character. The empty check is needed because size()
// - 1 wraps to npos for an empty string, which is also what find returns there, so the comparison
// alone would accept it.
bool IsOneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

// Google Test builds a new fixture for each test, so file names such as "p" can be reused between
// tests without meeting an older file.
class PresetCommandsTest : public ::testing::Test {
  protected:
    std::string File(const char* name) const { return m_temp.Path() + name; }
    test::TempFolder m_temp;
};

TEST_F(PresetCommandsTest, WriteThenShowJsonRoundTrip) {
    // The "-" takes the array from standard input, and the name "p" gains the .keb extension that
    // the show call below spells out.
    const Outcome write =
        RunTool({"preset", "write", File("p"), "--model", "5000", "--values-json", "-"},
                "[1, 2, -1, 70000, 65535]");
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(write.out, "");

    const Outcome show = RunTool({"preset", "show", File("p.keb"), "--json"});
    ASSERT_EQ(show.status, 0) << show.err;
    ASSERT_TRUE(IsOneLine(show.out));
    const auto json = nlohmann::json::parse(show.out);
    EXPECT_EQ(json["model"], 5000);
    EXPECT_EQ(json["count"], 275);
    EXPECT_EQ(json["data_offset"], 512);
    EXPECT_EQ(json["password"], 0);
    EXPECT_THAT(json["time"].get<std::string>(),
                MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}"));
    // Values keep their low 16 bits: -1 becomes 65535 and 70000 becomes 70000 - 65536 = 4464. The
    // 270 values not given are filled with 0.
    std::vector<int> expected(275, 0);
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 65535;
    expected[3] = 4464;
    expected[4] = 65535;
    EXPECT_EQ(json["values"].get<std::vector<int>>(), expected);
    // Checks the raw text because the parsed object does not keep the order in which the keys were
    // printed.
    EXPECT_THAT(show.out,
                StartsWith(R"({"model":5000,"count":275,"data_offset":512,"password":0,)"));
}

TEST_F(PresetCommandsTest, ShowPrintsHeaderAndValuesAsText) {
    std::ofstream(File("v.json")) << "[10, 20, 30]";
    ASSERT_EQ(
        RunTool({"preset", "write", File("p"), "--model", "77", "--values-json", File("v.json")})
            .status,
        0);
    const Outcome show = RunTool({"preset", "show", File("p")});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_THAT(show.out, HasSubstr("model: 77\n"));
    EXPECT_THAT(show.out, HasSubstr("count: 275\n"));
    EXPECT_THAT(show.out, HasSubstr("data offset: 512\n"));
    EXPECT_THAT(show.out, HasSubstr("password: 0\n"));
    // Rows hold ten values behind the index of their first one. With 275 values the last row
    // starts at 270 and has five.
    EXPECT_THAT(show.out, HasSubstr("    0: 10 20 30 0 0 0 0 0 0 0\n"));
    EXPECT_THAT(show.out, HasSubstr("  270: 0 0 0 0 0\n"));
}

TEST_F(PresetCommandsTest, ShowFailuresExitWithTheResultCode) {
    ASSERT_EQ(RunTool({"preset", "write", File("good"), "--model", "1"}).status, 0);
    std::vector<std::uint8_t> damaged = test::ReadAll(File("good.keb"));
    // Flipping all bits of one byte guarantees a change whatever the byte held, so the file is
    // sure to differ from the one written.
    damaged[10] ^= 0xFF;
    test::WriteAll(File("damaged.keb"), damaged);

    const struct {
        std::string file;
        // An empty name is a usage mistake and gives 2, not the 4 of a file that does not exist.
        int status;
    } cases[] = {{"", 2}, {File("missing"), 4}, {File("damaged"), 6}};
    for (const auto& c : cases) {
        const Outcome show = RunTool({"preset", "show", c.file, "--json"});
        EXPECT_EQ(show.status, c.status) << c.file;
        EXPECT_EQ(show.out, "") << c.file;
        EXPECT_TRUE(IsOneLine(show.err)) << show.err;
    }
}

TEST_F(PresetCommandsTest, UnusableValuesExitWith2AndWriteNothing) {
    std::ofstream(File("bad.json")) << "[1, 2,";
    // One value more than the 275 a preset holds, the smallest count that must be refused.
    const std::string tooMany = nlohmann::json(std::vector<int>(276, 1)).dump();
    const struct {
        std::string source;
        std::string input;
        std::string message;
    } cases[] = {
        {File("bad.json"), "", "not valid JSON"},
        {File("absent.json"), "", "cannot read"},
        {"-", "{\"a\": 1}", "JSON array"},
        {"-", "[1, 2.5]", "value 1 is not an integer"},
        {"-", "[true]", "value 0 is not an integer"},
        {"-", "[\"1\"]", "value 0 is not an integer"},
        {"-", tooMany, "too many values: 276"},
    };
    for (const auto& c : cases) {
        const Outcome write = RunTool(
            {"preset", "write", File("p"), "--model", "1", "--values-json", c.source}, c.input);
        EXPECT_EQ(write.status, 2) << c.message;
        EXPECT_TRUE(IsOneLine(write.err)) << write.err;
        EXPECT_THAT(write.err, HasSubstr(c.message));
        // The cases share one target name, so a file left by one of them would also show up in
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(File("p.keb"))) << c.message;
    }
}

TEST_F(PresetCommandsTest, WriteFailuresExitWithTheResultCode) {
    // The parent folders do not exist, and the command must fail with 5 instead of creating them.
    const Outcome noFolder = RunTool({"preset", "write", File("no/such/p"), "--model", "1"});
    EXPECT_EQ(noFolder.status, 5);
    EXPECT_TRUE(IsOneLine(noFolder.err));
    EXPECT_EQ(RunTool({"preset", "write", "", "--model", "1"}).status, 2);
}

TEST(CliUsageTest, HelpSucceedsAndMistakesExitWith2) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* text;  // expected on out for 0, on err otherwise
    } cases[] = {
        {{"--help"}, 0, "preset"},
        {{"preset", "--help"}, 0, "show"},
        {{"preset", "show", "--help"}, 0, "--json"},
        {{"preset", "write", "--help"}, 0, "--values-json"},
        {{}, 2, "Usage:"},
        {{"frobnicate"}, 2, "unknown command: frobnicate"},
        {{"preset", "frobnicate"}, 2, "unknown command: frobnicate"},
        {{"--bogus"}, 2, "unknown option: --bogus"},
        {{"preset", "show"}, 2, "FILE is required"},
        {{"preset", "write", "x"}, 2, "--model is required"},
        {{"preset", "write", "x", "--model", "many"}, 2, "Usage: qv418n-cli preset write"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunTool(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.text;
        EXPECT_THAT(c.status == 0 ? outcome.out : outcome.err, HasSubstr(c.text));
        // The stream that should stay silent is checked too: help leaves err empty, and mistakes
        // leave out empty so that a script reading it gets no stray text.
        EXPECT_EQ(c.status == 0 ? outcome.err : outcome.out, "") << c.text;
    }
}

}  // namespace
}  // namespace qv
