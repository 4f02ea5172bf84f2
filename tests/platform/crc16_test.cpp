/*
 * Compares Crc16 with the known CRC-16/MODBUS results of two texts; with no bytes the start value
 * 0xFFFF comes back, even for a null pointer.
 */
#include "platform/os/crc16.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qv {
namespace {

TEST(Crc16, MatchesModbusCheckValues) {
    const std::string_view abc = "abc";
    EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()), 0x5749);
    const std::string_view digits = "123456789";
    EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0x4B37);
    EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
}

}  // namespace
}  // namespace qv
