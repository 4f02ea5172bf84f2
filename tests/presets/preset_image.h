#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/os/crc16.h"

// A preset codec written independently of the one under test: it builds files as any correct
// writer might, with its own layout choices, and decodes files byte by byte.
namespace qv::test {

inline void PutLe32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t GetLe32(std::span<const std::uint8_t> image, std::size_t at) {
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
           static_cast<std::uint32_t>(image[at + 3]) << 24;
}

// A decoded image of `size` bytes: patterned filler and 20 distinct symbols at 20..39.
inline std::vector<std::uint8_t> PatternImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t i = 0; i < 20; ++i) image[20 + i] = static_cast<std::uint8_t>(0xC0 + 3 * i);
    return image;
}

// An image with the value block at `dataOffset`, sealed with its checksum right after it.
inline std::vector<std::uint8_t> ForeignImage(std::uint32_t dataOffset,
                                              const std::vector<std::uint16_t>& values,
                                              std::int32_t model, std::uint8_t password) {
    const std::size_t checksumAt = dataOffset + 2 * values.size();
    std::vector<std::uint8_t> image = PatternImage(checksumAt + 4);
    PutLe32(image, 256, dataOffset);
    PutLe32(image, 266, static_cast<std::uint32_t>(values.size()));
    PutLe32(image, 276, static_cast<std::uint32_t>(model));
    image[296] = password;
    for (std::size_t i = 0; i < values.size(); ++i) {
        image[dataOffset + 2 * i] = static_cast<std::uint8_t>(values[i]);
        image[dataOffset + 2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
    }
    PutLe32(image, checksumAt, Crc16(image.data(), checksumAt));
    return image;
}

inline std::vector<std::uint8_t> EncodeImage(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> file(image.begin(), image.begin() + 256);
    for (std::size_t i = 256; i < image.size(); ++i) {
        file.push_back(image[20 + (image[i] >> 4)]);
        file.push_back(image[20 + (image[i] & 15)]);
    }
    return file;
}

// Assumes a well-formed file (even length, every byte a symbol).
inline std::vector<std::uint8_t> DecodeFile(const std::vector<std::uint8_t>& file) {
    const auto nibble = [&](std::uint8_t byte) {
        for (int s = 0; s < 16; ++s) {
            if (file[20 + s] == byte) return s;
        }
        return 15;
    };
    std::vector<std::uint8_t> image(file.begin(), file.begin() + 256);
    for (std::size_t i = 256; i + 1 < file.size(); i += 2) {
        image.push_back(static_cast<std::uint8_t>(nibble(file[i]) << 4 | nibble(file[i + 1])));
    }
    return image;
}

}  // namespace qv::test
