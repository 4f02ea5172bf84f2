#include "link/rx_buffer.h"

#include <gtest/gtest.h>

#include <random>

#include "link/frame.h"
#include "tests/link/fakes.h"

namespace qv {
namespace {

// Noise that never forms a frame must not pile up, and must not cost a frame that follows it.
TEST(RxBuffer, StaysBoundedOnNoiseAndLosesNoFrameAfterIt) {
    struct Noise {
        const char* name;
        std::function<std::uint8_t(std::mt19937&, std::size_t)> byte;
    };
    const Noise kinds[] = {
        {"random", [](std::mt19937& r, std::size_t) { return static_cast<std::uint8_t>(r()); }},
        {"no start byte", [](std::mt19937&, std::size_t) { return std::uint8_t{0x55}; }},
        {"start bytes only", [](std::mt19937&, std::size_t) { return std::uint8_t{0x80}; }},
        {"long length bytes",
         [](std::mt19937&, std::size_t k) { return std::uint8_t(k % 2 == 0 ? 0x80 : 0xFF); }},
    };
    for (const Noise& kind : kinds) {
        test::LinkFixture f;
        std::mt19937 rng(7);
        std::vector<std::uint8_t> chunk(997);
        for (int round = 0; round < 200; ++round) {
            for (std::size_t k = 0; k < chunk.size(); ++k) chunk[k] = kind.byte(rng, k);
            f.Receive(chunk);
            ASSERT_LE(f.link.rx.Size(), kMaxFrameLength) << kind.name;
        }
        // A good frame right after the noise is found, even behind a dangling long candidate.
        f.Reply(kCmdReadParams, test::Groups({{42, 4242}}));
        EXPECT_EQ(f.link.table[42].Value(), 4242) << kind.name;
    }
}

TEST(RxBuffer, KeepsAnIncompleteFrameWhileDroppingWhatPrecedesIt) {
    RxBuffer rx;
    std::vector<std::uint8_t> frames;
    const auto frame = BuildFrame(kCmdReadParams, test::Groups({{1, 2}}));
    std::vector<std::uint8_t> chunk(300 + frame.size() - 1, 0x33);
    std::copy(frame.begin(), frame.end() - 1, chunk.begin() + 300);
    rx.Feed(chunk, frames);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(rx.Size(), frame.size() - 1);
    rx.Feed(std::span(&frame.back(), 1), frames);
    EXPECT_EQ(frames, frame);
    EXPECT_EQ(rx.Size(), 0U);
}

}  // namespace
}  // namespace qv
