#include "link/rx_buffer.h"

#include <algorithm>

#include "link/frame.h"
#include "platform/os/crc16.h"

namespace qv {

void RxBuffer::Feed(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& frames) {
    std::lock_guard guard(lock_);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    const std::size_t size = bytes_.size();
    if (size < kMinFrameLength) return;

    const std::uint8_t* buf = bytes_.data();
    // Everything before keepFrom is dropped afterwards: bytes of accepted frames and bytes that
    // can never start a frame, however many more arrive.
    std::size_t keepFrom = size;
    std::size_t i = 0;
    while (i < size) {
        if (buf[i] != kFrameStart) {
            ++i;
            continue;
        }
        if (i + 1 >= size) {  // the length byte has not arrived yet
            keepFrom = std::min(keepFrom, i);
            break;
        }
        const std::size_t length = buf[i + 1];
        if (length < 3) {  // too short to hold a command: never a frame
            ++i;
            continue;
        }
        if (i + length + 2 > size) {  // may still complete
            keepFrom = std::min(keepFrom, i);
            ++i;
            continue;
        }
        const unsigned stored = GetBigEndian16(buf + i + length);
        if (Crc16(buf + i, length) != stored) {
            ++i;
            continue;
        }
        frames.insert(frames.end(), buf + i, buf + i + length + 2);
        // The bytes of an accepted frame are its payload, never the start of another frame, and a
        // candidate that began before it can no longer complete.
        i += length + 2;
        keepFrom = size;
    }
    bytes_.erase(bytes_.begin(),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(keepFrom, size)));
}

std::size_t RxBuffer::Size() const {
    std::lock_guard guard(lock_);
    return bytes_.size();
}

void RxBuffer::Clear() {
    std::lock_guard guard(lock_);
    bytes_.clear();
}

}  // namespace qv
