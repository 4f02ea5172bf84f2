#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace qv {

// The received byte stream, cut into frames. Bytes stay buffered only while they may still become
// part of a frame (a start byte whose frame has not fully arrived), so the buffer never holds more
// than one maximal frame, whatever noise arrives.
class RxBuffer {
  public:
    // Appends the bytes, then moves every complete frame with a matching CRC, in order, into
    // `frames` (appended back to back; each frame's length byte tells where it ends).
    void Feed(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& frames);

    std::size_t Size() const;
    void Clear();

  private:
    mutable std::mutex lock_;
    std::vector<std::uint8_t> bytes_;
};

// The length of a frame as the receive side takes it: its length byte plus start byte and CRC.
inline std::size_t ReceivedFrameLength(const std::uint8_t* frame) {
    return std::size_t{frame[1]} + 2;
}

}  // namespace qv
