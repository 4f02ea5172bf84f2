#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Where things sit in the decoded image of a preset file. All numbers are little-endian.
namespace qv::preset_layout {

inline constexpr std::size_t kDataOffsetAt = 256;  // offset of the value block
inline constexpr std::size_t kCountAt = 266;       // number of 16-bit values
inline constexpr std::size_t kModelAt = 276;
inline constexpr std::size_t kExtra2At = 286;
inline constexpr std::size_t kPasswordAt = 296;  // one byte
inline constexpr std::size_t kExtra3At = 301;
inline constexpr std::size_t kYearAt = 306;
inline constexpr std::size_t kMonthAt = 311;
inline constexpr std::size_t kDayAt = 316;
inline constexpr std::size_t kHourAt = 321;
inline constexpr std::size_t kMinuteAt = 326;
inline constexpr std::size_t kSecondAt = 331;
inline constexpr std::size_t kCountCopyAt = 341;  // written, never read
inline constexpr std::size_t kExtra1At = 351;
// Every reader looks at the fields above, so a shorter image cannot be a preset.
inline constexpr std::size_t kHeaderEnd = 355;

// What this program writes: 512 pseudo-random bytes under the header, 20 distinct symbols at
// 20..39 (the first 16 encode), the values from 512, their checksum, and one spare byte whose
// two symbols end the file.
inline constexpr std::size_t kRandomPrefixSize = 512;
inline constexpr std::size_t kSymbolsDrawn = 20;
inline constexpr std::uint32_t kWrittenDataOffset = 512;
inline constexpr std::uint32_t kWrittenExtra1 = 1;
inline constexpr std::size_t kWrittenImageSize = 1067;
inline constexpr std::size_t kWrittenFileSize = 1878;

inline std::uint32_t GetU32(std::span<const std::uint8_t> image, std::size_t at) {
    return static_cast<std::uint32_t>(image[at]) | static_cast<std::uint32_t>(image[at + 1]) << 8 |
           static_cast<std::uint32_t>(image[at + 2]) << 16 |
           static_cast<std::uint32_t>(image[at + 3]) << 24;
}

inline std::uint16_t GetU16(std::span<const std::uint8_t> image, std::size_t at) {
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

inline void PutU32(std::span<std::uint8_t> image, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutU16(std::span<std::uint8_t> image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace qv::preset_layout
