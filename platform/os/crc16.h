#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qv {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final inversion.
// The processor's frames and the preset files both carry it.
std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t n);

inline std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
    return Crc16(bytes.data(), bytes.size());
}

}  // namespace qv
