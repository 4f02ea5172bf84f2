#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

// The outer layer of a preset file. The first 256 bytes are stored as they are; every later byte
// becomes two file bytes, the symbols of its high and then its low nibble. The 16 symbols are the
// bytes at offsets 20..35 of the plain part, so each file carries its own table.
inline constexpr std::size_t kPlainPrefixSize = 256;
inline constexpr std::size_t kSymbolTableAt = 20;
inline constexpr std::size_t kNibbleSymbols = 16;

// Encodes an image whose symbol table sits at 20..35 (it must hold at least the plain prefix;
// a shorter image is returned unchanged). The symbols should be distinct, or decoding is ambiguous.
std::vector<std::uint8_t> EncodeNibbles(std::span<const std::uint8_t> image);

// Decodes file bytes back into the image. A byte that is not among the 16 symbols decodes as
// nibble 15; a byte appearing twice in the table decodes as its first position. Files shorter
// than the plain prefix, or with an odd number of bytes after it, hold no whole image: nullopt.
std::optional<std::vector<std::uint8_t>> DecodeNibbles(std::span<const std::uint8_t> file);

}  // namespace qv
