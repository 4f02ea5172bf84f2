/*
 * Packs a command and payload into one frame, reserved at full size so the appends never
 * reallocate.
 */
#include "link/frame.h"

#include "platform/os/crc16.h"

namespace qv {

std::vector<std::uint8_t> BuildFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload) {
    const std::size_t n = payload.size();
    std::vector<std::uint8_t> frame;
    frame.reserve(n + kFrameOverhead);
    frame.push_back(kFrameStart);
    frame.push_back(n >= 250 ? std::uint8_t{255} : static_cast<std::uint8_t>(n + 3));
    frame.push_back(cmd);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The CRC is taken before its own bytes are appended: a 2-byte payload sums 5 bytes and makes
    // a 7-byte frame.
    PutBigEndian16(frame, Crc16(frame.data(), n + 3));
    return frame;
}

}  // namespace qv
