// Runs the real executable, as a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

// Each test gets a fresh temporary folder for the captured output and its preset files. RunTool
// waits for the executable to end, so its results can be read at once.
class CliBinaryTest : public ::testing::Test {
  protected:
    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };

    // The arguments are passed through the shell as given: keep them free of quotes.
    Outcome RunTool(const std::string& args) {
        // Both files are overwritten by the next run. The Outcome holds their text itself, so an
        // earlier result stays usable.
        const std::string out = m_temp.Path() + "stdout";
        const std::string err = m_temp.Path() + "stderr";
        // The user's data folder is pointed into the temporary folder, just in case.
        const std::string command = "XDG_DATA_HOME='" + m_temp.Path() + "' '" QV_CLI_PATH "' " +
                                    args + " >'" + out + "' 2>'" + err + "' </dev/null";
        // std::system returns a wait status, not an exit code, so the macros have to unpack it.
        // The -1 cannot be mistaken for a real exit status, which lies in 0 to 255.
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return {status, test::ReadText(out), test::ReadText(err)};
    }

    // The quotes are for the shell that RunTool starts. Calls such as test::ReadAll open the path
    // directly and need it without them.
    std::string File(const char* name) const { return "'" + m_temp.Path() + name + "'"; }

    test::TempFolder m_temp;
};

TEST_F(CliBinaryTest, HelpAndUnknownCommand) {
    const Outcome help = RunTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("preset"), std::string::npos);

    const Outcome unknown = RunTool("frobnicate");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("Usage:"), std::string::npos);
}

TEST_F(CliBinaryTest, VersionAndTheLinksTheHelpNames) {
    const Outcome version = RunTool("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("qv418n-cli ", 0), 0U) << version.out;
    EXPECT_NE(version.out.find("(built 2"), std::string::npos) << version.out;

    const Outcome help = RunTool("--help");
    // The trailing blank in "net " and "sim " keeps a longer word that merely begins that way from
    // passing.
    for (const char* form : {"usb", "serial:PATH[@BAUD]", "bt:PATH[@BAUD]", "net ", "broadcasts",
                             "tcp:HOST[:PORT]", "sim ", "--quiet", "--version"}) {
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
    }
}

TEST_F(CliBinaryTest, InfoFromTheBuiltInVirtualProcessor) {
    const Outcome info = RunTool("--link sim --lang en info --json");
    ASSERT_EQ(info.status, 0) << info.err;
    const auto json = nlohmann::json::parse(info.out);
    EXPECT_EQ(json["model"], 5000);
    EXPECT_EQ(json["names"].size(), 6u);

    const Outcome refused = RunTool("--link carrier-pigeon info");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("unknown link"), std::string::npos);
}

TEST_F(CliBinaryTest, WriteShowRoundTripAndDamagedFile) {
    test::WriteText(m_temp.Path() + "values.json", "[5, 6, 7]");
    ASSERT_EQ(
        RunTool("preset write " + File("p") + " --model 5000 --values-json " + File("values.json"))
            .status,
        0);

    const Outcome show = RunTool("preset show " + File("p") + " --json");
    ASSERT_EQ(show.status, 0) << show.err;
    const auto json = nlohmann::json::parse(show.out);
    EXPECT_EQ(json["model"], 5000);
    // Three values were given, yet the preset holds all 275. The third one, 7, comes back at index
    // 2, so the list fills the slots from 0.
    EXPECT_EQ(json["values"].size(), 275u);
    EXPECT_EQ(json["values"][2], 7);

    std::vector<std::uint8_t> bytes = test::ReadAll(m_temp.Path() + "p.keb");
    // Overwrites one byte with another from the same file. Byte 21 is the second choice when byte
    // 20 already equals byte 300, since storing an equal byte would damage nothing.
    bytes[300] = bytes[20] == bytes[300] ? bytes[21] : bytes[20];
    test::WriteAll(m_temp.Path() + "p.keb", bytes);
    const Outcome damaged = RunTool("preset show " + File("p"));
    EXPECT_EQ(damaged.status, 6);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("checksum"), std::string::npos);
}

}  // namespace
}  // namespace qv
