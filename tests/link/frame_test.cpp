/*
 * Checks the exact bytes BuildFrame produces and that SendFrame passes them to the link's
 * transport, if there is one.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include "link/send_frame.h"
#include "tests/link/fakes.h"

namespace qv {
namespace {

TEST(Frame, ReadRequestForSlotZero) {
    const std::vector<std::uint8_t> payload{0x00, 0x00};
    // The length byte is the payload size plus 3, here 2 + 3 = 5, while the whole frame is payload
    // plus 5 bytes.
    EXPECT_EQ(BuildFrame(kCmdReadParams, payload),
              (std::vector<std::uint8_t>{0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5}));
}

TEST(Frame, LengthByteForLongPayloads) {
    struct Case {
        std::size_t payload;
        std::uint8_t lengthByte;
    };
    // 249 bytes still give 252; from 250 on the byte is fixed at 255, though the frame itself
    // keeps growing.
    for (const Case c : {Case{0, 3}, Case{1, 4}, Case{249, 252}, Case{250, 255}, Case{300, 255}}) {
        const auto frame = BuildFrame(kCmdWriteParams, std::vector<std::uint8_t>(c.payload, 0x11));
        EXPECT_EQ(frame.size(), c.payload + 5);
        EXPECT_EQ(frame[1], c.lengthByte) << c.payload;
    }
}

TEST(Frame, SendFrameHandsTheFrameToTheTransport) {
    test::LinkFixture f;
    const std::uint8_t mode = 3;
    SendFrame(f.link, kCmdRecallMode, std::span(&mode, 1));
    ASSERT_EQ(f.transport.frames.size(), 1U);
    EXPECT_EQ(f.transport.frames[0], BuildFrame(kCmdRecallMode, std::vector<std::uint8_t>{3}));
}

TEST(Frame, WithoutTransportTheFrameIsDropped) {
    test::LinkFixture f;
    // The recorder still exists but is no longer attached, so it must stay empty.
    f.link.transport = nullptr;
    const std::uint8_t zero = 0;
    SendFrame(f.link, kCmdIdentify, std::span(&zero, 1));
    EXPECT_TRUE(f.transport.frames.empty());
}

}  // namespace
}  // namespace qv
