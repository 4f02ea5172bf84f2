/*
 * Checks how the module's text answers become numbers and reach the network state. ParseHex turns
 * digits into a value, ParseModuleText finds the answer's keyword and fills the matching slot, and
 * the last test sends the same texts through the frame parser and the connector's ModuleText. An
 * answer is kept as a flag beside its value, since zero is a valid answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/frame.h"
#include "link/link_context.h"
#include "link/network/module_text.h"
#include "link/network/net_connector.h"
#include "link/parser.h"
#include "tests/link/fakes.h"

namespace qv {
namespace {

struct HexCase {
    std::string text;
    std::uint32_t value;
};

class ParseHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHexTest, BuildsTheNumber) {
    const HexCase& c = GetParam();
    EXPECT_EQ(ParseHex(c.text.data(), c.text.size()), c.value) << c.text;
}

// Each digit moves the earlier ones up by four bits, so a ninth digit pushes the first out of the
// 32 bits: "123456789" leaves 0x23456789.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHexTest,
    ::testing::Values(HexCase{"C0A80105", 0xC0A80105}, HexCase{"c0a80105", 0xC0A80105},
                      HexCase{"C0A8 105", 0xC0A80105},   // a blank is a zero digit
                      HexCase{"G-1.z\r\n", 0x1},         // anything else is skipped
                      HexCase{"123456789", 0x23456789},  // the last eight digits stay
                      HexCase{"", 0}));

// The flags tell "Get_LinkIP:00000000", an answer of zero, from "Get_LinkIP:", which has no digits
// and counts as no answer.
struct TextCase {
    std::string text;
    bool ipAnswered;
    std::uint32_t ip;
    bool linkAnswered;
    std::uint32_t link;
};

class ParseModuleTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseModuleTextTest, FillsTheMatchingAnswer) {
    const TextCase& c = GetParam();
    NetworkState net;
    ParseModuleText(net, c.text.data(), c.text.size());
    EXPECT_EQ(net.ipAnswer.answered.load() != 0, c.ipAnswered) << c.text;
    EXPECT_EQ(net.ipAnswer.value.load(), c.ip) << c.text;
    EXPECT_EQ(net.found.Count(), c.ipAnswered ? 1U : 0U) << c.text;
    EXPECT_EQ(net.linkIpAnswer.answered.load() != 0, c.linkAnswered) << c.text;
    EXPECT_EQ(net.linkIpAnswer.value.load(), c.link) << c.text;
    // Parsing alone never moves the addresses: the discovery takes the answers over.
    EXPECT_EQ(net.DeviceAddress.load(), 0U);
    // The linked address starts as unknown and not as 0, because 0 would already say that the
    // module is free.
    EXPECT_EQ(net.LinkedAddress.load(), kAddressUnknown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseModuleTextTest,
    ::testing::Values(TextCase{"Get_IP:C0A80105", true, 0xC0A80105, false, 0},
                      TextCase{"Get_IP:", false, 0, false, 0},
                      TextCase{"module Get_IP:0A000002\r\n", true, 0x0A000002, false, 0},
                      TextCase{"Get_LinkIP:00000000", false, 0, true, 0},
                      TextCase{"Get_LinkIP:C0A80109", false, 0, true, 0xC0A80109},
                      TextCase{"Get_LinkIP:", false, 0, false, 0},
                      TextCase{"AT+OK", false, 0, false, 0}));

TEST(ParseModuleText, ReadsOnlyTheGivenLength) {
    NetworkState net;
    const std::string text = "Get_IP:C0A80105";
    // Seven characters of keyword and two digits; the six digits behind them are in memory but
    // must not be read.
    ParseModuleText(net, text.data(), 9);  // "Get_IP:C0"
    EXPECT_EQ(net.ipAnswer.value.load(), 0xC0U);
}

TEST(ParseModuleText, EveryAddressAnswerIsListed) {
    NetworkState net;
    for (const std::string text : {"Get_IP:C0A80105", "Get_IP:C0A80106"}) {
        ParseModuleText(net, text.data(), text.size());
    }
    EXPECT_EQ(net.found.Addresses(), (std::vector<std::uint32_t>{0xC0A80105, 0xC0A80106}));
    EXPECT_EQ(net.ipAnswer.value.load(), 0xC0A80106U);  // the last answer counts
}

// The module's texts may also come inside frames with reply 87, ended by two line-end bytes:
// the parser hands them on, and the network link takes them as discovery answers.
TEST(ModuleTextInFrames, ReachTheNetworkLink) {
    LinkContext link;
    test::RecordingEvents events(link);
    NetConnector connector(events, NetConfig{});
    // The hook holds a reference to the connector, so the connector has to be alive whenever
    // received bytes are parsed.
    link.moduleText = [&](std::string_view text) { connector.ModuleText(text); };
    const std::string text = "Get_IP:C0A80105\r\nGet_LinkIP:00000000\r\n";
    // The first text is 17 bytes long: 7 of keyword, 8 digits and the two line-end bytes, which
    // stay inside the frame.
    const std::string first = text.substr(0, 17);
    const std::string second = text.substr(17);
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : {first, second}) {
        const std::vector<std::uint8_t> frame = BuildFrame(
            87, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    // Both frames arrive in one buffer, so the parser must go on to the second after handing over
    // the first.
    ParseReceived(link, bytes.data(), bytes.size());
    EXPECT_EQ(connector.State().ipAnswer.value.load(), 0xC0A80105U);
    EXPECT_EQ(connector.State().linkIpAnswer.answered.load(), 1);
    EXPECT_EQ(connector.State().linkIpAnswer.value.load(), 0U);
}

}  // namespace
}  // namespace qv
