#include "link/usb/usb_message.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace qv {
namespace {

std::vector<std::uint8_t> Counting(std::size_t n, std::uint8_t first = 1) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<std::uint8_t> Data(const HidReport& r) {
    return {r.begin() + 1, r.end()};
}

TEST(UsbWrapMessage, ATwentyByteFrameGoesOutAsOneReport) {
    const auto frame = Counting(20);
    const auto reports = UsbWrapMessage(frame);
    ASSERT_EQ(reports.size(), 1U);
    HidReport expected{0x00, 0xAE, 0x1E, 0x00, 0x14, 0xC8};
    std::copy(frame.begin(), frame.end(), expected.begin() + 6);
    EXPECT_EQ(reports[0], expected);
}

TEST(UsbWrapMessage, AHundredByteFrameGoesOutAsTwoReports) {
    const auto frame = Counting(100);
    const auto reports = UsbWrapMessage(frame);
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0][0], 0);
    EXPECT_EQ(reports[1][0], 0);
    // 64 message bytes: the header and the first 59 frame bytes.
    EXPECT_EQ((std::vector<std::uint8_t>(reports[0].begin() + 1, reports[0].begin() + 6)),
              (std::vector<std::uint8_t>{0xAE, 0x1E, 0x00, 100, 0xC8}));
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 59, reports[0].begin() + 6));
    // Then the remaining 41 bytes followed by zeros.
    EXPECT_TRUE(std::equal(frame.begin() + 59, frame.end(), reports[1].begin() + 1));
    EXPECT_TRUE(std::all_of(reports[1].begin() + 42, reports[1].end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST(UsbWrapMessage, ReportCountFollowsTheMessageLength) {
    struct Case {
        std::size_t frame;
        std::size_t reports;
    };
    for (const Case c : {Case{0, 1}, Case{59, 1}, Case{60, 2}, Case{123, 2}, Case{124, 3},
                         Case{257, 5}, Case{300, 5}}) {
        EXPECT_EQ(UsbWrapMessage(Counting(c.frame)).size(), c.reports) << c.frame;
    }
}

class Assembler : public ::testing::Test {
  protected:
    void Feed(const std::vector<std::uint8_t>& data) {
        assembler.Feed(data.data(), data.size(), [&](const std::uint8_t* f, std::size_t n) {
            delivered.emplace_back(f, f + n);
        });
    }
    void Feed(const HidReport& report) { Feed(Data(report)); }

    UsbAssembler assembler;
    std::vector<std::vector<std::uint8_t>> delivered;
};

TEST_F(Assembler, ASixtyOneByteFrameIsDeliveredOnceAfterItsSecondReport) {
    const auto frame = Counting(61);
    const auto reports = UsbWrapMessage(frame);
    ASSERT_EQ(reports.size(), 2U);
    Feed(reports[0]);
    EXPECT_TRUE(delivered.empty());
    Feed(reports[1]);
    EXPECT_EQ(delivered, std::vector<std::vector<std::uint8_t>>{frame});
}

TEST_F(Assembler, EveryFrameLengthRoundTrips) {
    for (std::size_t n = 1; n <= 300; ++n) {
        delivered.clear();
        const auto frame = Counting(n, static_cast<std::uint8_t>(n));
        for (const HidReport& r : UsbWrapMessage(frame)) Feed(r);
        ASSERT_EQ(delivered, std::vector<std::vector<std::uint8_t>>{frame}) << n;
    }
}

// A report without header after a complete message is not part of it: delivering the message
// again would make the program act on one reply twice.
TEST_F(Assembler, AReportWithoutHeaderAfterACompleteMessageIsDropped) {
    const auto frame = Counting(20);
    Feed(UsbWrapMessage(frame)[0]);
    Feed(Counting(64, 0x40));
    Feed(Counting(64, 0x80));
    EXPECT_EQ(delivered.size(), 1U);
    // The next message still arrives whole.
    const auto next = Counting(70, 9);
    for (const HidReport& r : UsbWrapMessage(next)) Feed(r);
    ASSERT_EQ(delivered.size(), 2U);
    EXPECT_EQ(delivered[1], next);
}

TEST_F(Assembler, NoiseIsIgnoredAndANewHeaderStartsAfresh) {
    Feed(Counting(64, 0x30));                                    // before any header
    Feed(std::vector<std::uint8_t>{0xAE, 0x1E, 0x00});           // too short for a header
    Feed(std::vector<std::uint8_t>{0xAE, 0x1E, 0x00, 9, 0x00});  // wrong fifth byte
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(assembler.Expected(), 0U);
    // A message cut off by the header of the next one is given up.
    Feed(UsbWrapMessage(Counting(100))[0]);
    const auto frame = Counting(30, 5);
    Feed(UsbWrapMessage(frame)[0]);
    EXPECT_EQ(delivered, std::vector<std::vector<std::uint8_t>>{frame});
}

// A length the buffer cannot hold starts over from the buffer's beginning instead of writing past
// its end (the sanitizer build checks the writes); nothing is delivered until the next header.
TEST_F(Assembler, AnOversizedLengthNeverOverflowsTheBuffer) {
    for (const unsigned d : {1024U, 1023U, 0xFFFFU}) {
        delivered.clear();
        std::vector<std::uint8_t> header(64, 0x55);
        header[0] = 0xAE;
        header[1] = 0x1E;
        header[2] = static_cast<std::uint8_t>(d >> 8);
        header[3] = static_cast<std::uint8_t>(d & 0xFF);
        header[4] = 0xC8;
        Feed(header);
        for (int i = 0; i < 200; ++i) {
            Feed(Counting(64, static_cast<std::uint8_t>(i)));
            ASSERT_LT(assembler.Assembled(), UsbAssembler::kCapacity);
        }
        EXPECT_TRUE(delivered.empty()) << d;
        const auto frame = Counting(12);
        Feed(UsbWrapMessage(frame)[0]);
        EXPECT_EQ(delivered, std::vector<std::vector<std::uint8_t>>{frame}) << d;
    }
}

TEST_F(Assembler, ALongMessageWithinTheBufferIsDelivered) {
    // The largest length that can still complete: it ends on the last report before the restart.
    const auto frame = Counting(1000);
    for (const HidReport& r : UsbWrapMessage(frame)) Feed(r);
    EXPECT_EQ(delivered, std::vector<std::vector<std::uint8_t>>{frame});
}

}  // namespace
}  // namespace qv
