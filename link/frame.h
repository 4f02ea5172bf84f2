#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// Every exchange with the processor is one frame:
//   0x80, length L (= payload + 3, or 255 for payloads of 250 bytes and more), command, payload,
//   CRC-16/MODBUS over the first L bytes, high byte first.
inline constexpr std::uint8_t kFrameStart = 0x80;
inline constexpr std::size_t kFrameOverhead = 5;  // start, length, command, two CRC bytes
inline constexpr std::size_t kMinFrameLength = kFrameOverhead;
// A length byte of 255 makes the receive side take the frame as 257 bytes long.
inline constexpr std::size_t kMaxFrameLength = 255 + 2;

// Command codes the program sends, and the reply codes it understands.
enum Command : std::uint8_t {
    kCmdIdentify = 0,
    kCmdRecallMode = 1,
    kCmdWriteParams = 3,
    kCmdModeName = 4,
    kCmdReadParams = 6,
    kCmdStoreMode = 17,
    kCmdModuleText = 87,  // reply only: a text line of the WiFi module
    kCmdFullDump = 240,
};

inline constexpr std::size_t kMaxWriteGroups = 24;  // (index, value) groups in one command 3
inline constexpr std::size_t kMaxReadIndices = 25;  // indices in one command 6

// Builds the bytes of one frame.
std::vector<std::uint8_t> BuildFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload);

// Appends a 16-bit number high byte first, as the frames carry it.
inline void PutBigEndian16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFU));
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
}

inline unsigned GetBigEndian16(const std::uint8_t* p) {
    return (unsigned{p[0]} << 8) | p[1];
}

}  // namespace qv
