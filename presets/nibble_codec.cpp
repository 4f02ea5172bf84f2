/*
 * Converts between a preset image and its file form using the symbol table carried in the data
 * itself. Both directions copy the plain prefix unchanged, so the decoder finds the same table
 * that the encoder used.
 */
#include "presets/nibble_codec.h"

#include <array>

namespace qv {

std::vector<std::uint8_t> EncodeNibbles(std::span<const std::uint8_t> image) {
    if (image.size() < kPlainPrefixSize) return {image.begin(), image.end()};
    const std::uint8_t* symbols = image.data() + kSymbolTableAt;
    std::vector<std::uint8_t> file;
    file.reserve(kPlainPrefixSize + 2 * (image.size() - kPlainPrefixSize));
    file.insert(file.end(), image.begin(), image.begin() + kPlainPrefixSize);
    for (std::size_t i = kPlainPrefixSize; i < image.size(); ++i) {
        // With image byte 0x3A, symbol 3 is written first and symbol 10 second; the decoder relies
        // on this order.
        file.push_back(symbols[image[i] >> 4]);
        file.push_back(symbols[image[i] & 0x0F]);
    }
    return file;
}

std::optional<std::vector<std::uint8_t>> DecodeNibbles(std::span<const std::uint8_t> file) {
    if (file.size() < kPlainPrefixSize || (file.size() - kPlainPrefixSize) % 2 != 0) {
        return std::nullopt;
    }
    // Reverse lookup: unknown bytes give 15; filling from the top lets the first of two equal
    // symbols win, as a front-to-back search of the table would.
    std::array<std::uint8_t, 256> nibbleOf;
    nibbleOf.fill(0x0F);
    // The test comes before the decrement, so i runs from 15 down to 0 without the unsigned
    // counter wrapping inside the loop.
    for (std::size_t i = kNibbleSymbols; i-- > 0;) {
        nibbleOf[file[kSymbolTableAt + i]] = static_cast<std::uint8_t>(i);
    }
    std::vector<std::uint8_t> image;
    image.reserve(kPlainPrefixSize + (file.size() - kPlainPrefixSize) / 2);
    image.insert(image.end(), file.begin(), file.begin() + kPlainPrefixSize);
    for (std::size_t i = kPlainPrefixSize; i < file.size(); i += 2) {
        image.push_back(
            static_cast<std::uint8_t>((nibbleOf[file[i]] << 4) | nibbleOf[file[i + 1]]));
    }
    return image;
}

}  // namespace qv
