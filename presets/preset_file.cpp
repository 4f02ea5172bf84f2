/*
 * Turns parameter values into the bytes of a preset file and back. Writing fills an image with
 * pseudo-random bytes, lays the header, symbols and values over it, adds a checksum and passes the
 * result through EncodeNibbles. Reading undoes the nibble layer first, then takes over the header
 * and checks the bounds and the checksum before accepting the values. The header is shared state:
 * a read replaces the words that a later write from the same object stores.
 */
#include "presets/preset_file.h"

#include <algorithm>
#include <array>
#include <random>

#include "platform/os/crc16.h"
#include "presets/file_io.h"
#include "presets/nibble_codec.h"
#include "presets/preset_layout.h"

namespace qv {

using namespace preset_layout;

namespace {

// Filler and symbols only have to differ from file to file; they carry no secret.
std::mt19937 SeededGenerator() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
}

void PutDateTime(std::span<std::uint8_t> image, const PresetDateTime& time) {
    // The date fields start five bytes apart, so these four-byte writes do not overlap, and the
    // byte between two of them keeps its filler.
    PutU32(image, kYearAt, time.year);
    PutU32(image, kMonthAt, time.month);
    PutU32(image, kDayAt, time.day);
    PutU32(image, kHourAt, time.hour);
    PutU32(image, kMinuteAt, time.minute);
    PutU32(image, kSecondAt, time.second);
}

PresetDateTime GetDateTime(std::span<const std::uint8_t> image) {
    const auto field = [&](std::size_t at) {
        // Only the low 16 bits of the stored word are kept.
        return static_cast<std::uint16_t>(GetU32(image, at));
    };
    return PresetDateTime{field(kYearAt), field(kMonthAt),  field(kDayAt),
                          field(kHourAt), field(kMinuteAt), field(kSecondAt)};
}

// 20 distinct bytes, in the order drawn.
void DrawSymbols(std::mt19937& rng, std::span<std::uint8_t> image) {
    // Tracks the bytes already drawn, because two equal symbols would make decoding ambiguous. A
    // repeated byte is drawn again; with 20 wanted out of 256, an unused one is always left.
    std::array<bool, 256> taken{};
    std::size_t held = 0;
    while (held < kSymbolsDrawn) {
        const auto byte = static_cast<std::uint8_t>(rng());
        if (taken[byte]) continue;
        taken[byte] = true;
        image[kSymbolTableAt + held++] = byte;
    }
}

}  // namespace

// The default save time is taken when the object is constructed, not when the file is written.
PresetFile::PresetFile()
    :       header_{.dataOffset = static_cast<std::int32_t>(kWrittenDataOffset)},
      saveTime_(LocalPresetDateTime()) {}

PresetFile::~PresetFile() = default;

std::vector<std::uint8_t> PresetFile::BuildPresetFileBytes(ValueSpan values) const {
    std::mt19937 rng = SeededGenerator();
    std::vector<std::uint8_t> image(kWrittenImageSize);
    // Everything not written below (filler, the bytes of no meaning, the spare last byte) stays
    // pseudo-random, so two files of the same values share nothing but their meaning.
    std::generate(image.begin(), image.end(), [&] { return static_cast<std::uint8_t>(rng()); });

    PutU32(image, kDataOffsetAt, kWrittenDataOffset);
    PutU32(image, kCountAt, kPresetValueCount);
    PutU32(image, kCountCopyAt, kPresetValueCount);
    // Model, extra2, password and extra3 come from header_, so they carry over from a file read
    // earlier through this object; offset, count and extra1 are fixed.
    PutU32(image, kModelAt, static_cast<std::uint32_t>(header_.model));
    PutU32(image, kExtra2At, static_cast<std::uint32_t>(header_.extra2));
    image[kPasswordAt] = static_cast<std::uint8_t>(header_.password);
    PutU32(image, kExtra3At, static_cast<std::uint32_t>(header_.extra3));
    PutDateTime(image, saveTime_);
    PutU32(image, kExtra1At, kWrittenExtra1);
    // Must come after the random fill, which would overwrite the symbols, and before the checksum,
    // which covers them.
    DrawSymbols(rng, image);

    for (std::size_t i = 0; i < kPresetValueCount; ++i) {
        PutU16(image, kWrittenDataOffset + 2 * i, static_cast<std::uint16_t>(values[i]));
    }
    // 512 + 2 * 275 = 1062. The four checksum bytes end at 1066, which leaves the one spare byte
    // of the 1067-byte image.
    const std::size_t checksumAt = kWrittenDataOffset + 2 * kPresetValueCount;
    // Computed last, since it covers every byte before it; a field changed afterwards would make
    // the reader reject the file.
    PutU32(image, checksumAt, Crc16(image.data(), checksumAt));
    return EncodeNibbles(image);
}

PresetResult PresetFile::WritePresetFile(const std::string& path, ValueSpan values) {
    if (path.empty()) return PresetResult::kEmptyName;
    const std::vector<std::uint8_t> bytes = BuildPresetFileBytes(values);
    // Written beside the old file and renamed over it: a failed write never costs the user the
    // preset that was there.
    return ReplaceFileAtomically(AddPresetExtension(path), bytes) ? PresetResult::kOk
                                                                  : PresetResult::kCannotCreate;
}

PresetResult PresetFile::ReadPresetBytes(std::span<const std::uint8_t> file) {
    const std::optional<std::vector<std::uint8_t>> decoded = DecodeNibbles(file);
    // The fields below are read without further bounds checks, so the image must reach the end of
    // the header.
    if (!decoded || decoded->size() < kHeaderEnd) return PresetResult::kChecksumMismatch;
    const std::vector<std::uint8_t>& image = *decoded;

    const std::uint32_t dataOffset = GetU32(image, kDataOffsetAt);
    const std::uint32_t count = GetU32(image, kCountAt);
    // The header and file time are stored before the checksum is tested, so after a mismatch they
    // may describe a rejected file.
    header_.dataOffset = static_cast<std::int32_t>(dataOffset);
    header_.valueCount = static_cast<std::int32_t>(count);
    header_.extra1 = static_cast<std::int32_t>(GetU32(image, kExtra1At));
    header_.model = static_cast<std::int32_t>(GetU32(image, kModelAt));
    header_.extra2 = static_cast<std::int32_t>(GetU32(image, kExtra2At));
    header_.password = image[kPasswordAt];
    header_.extra3 = static_cast<std::int32_t>(GetU32(image, kExtra3At));
    fileTime_ = GetDateTime(image);

    // The reader goes by the stored offset and count, so files laid out differently still read;
    // but value block and checksum must lie inside what was decoded. 64-bit sums cannot wrap.
    const std::uint64_t checksumAt = std::uint64_t{dataOffset} + 2 * std::uint64_t{count};
    // Past this test count is less than half the image size, which also limits the allocation
    // below.
    if (checksumAt + 4 > image.size()) return PresetResult::kChecksumMismatch;
    const std::size_t valuesEnd = static_cast<std::size_t>(checksumAt);
    if (GetU32(image, valuesEnd) != Crc16(image.data(), valuesEnd)) {
        return PresetResult::kChecksumMismatch;
    }

    std::vector<std::int32_t> values(std::size_t{count} + 20, 0);
    // Values come back unsigned: -1 is written as 0xFFFF and read as 65535.
    for (std::size_t i = 0; i < count; ++i) values[i] = GetU16(image, dataOffset + 2 * i);
    // Replaced only here, after all checks, so a failed read keeps the earlier values.
    values_ = std::move(values);
    return PresetResult::kOk;
}

PresetResult PresetFile::ReadPresetFile(const std::string& path) {
    if (path.empty()) return PresetResult::kEmptyName;
    std::vector<std::uint8_t> bytes;
    switch (ReadFileBytes(AddPresetExtension(path), kMaxFileSize, bytes)) {
        case FileReadStatus::kOk:
            return ReadPresetBytes(bytes);
        case FileReadStatus::kTooLarge:
            // An oversized file is reported like damaged content, not like one that cannot be
            // opened.
            return PresetResult::kChecksumMismatch;
        case FileReadStatus::kMissing:
        case FileReadStatus::kUnreadable:
            break;
    }
    return PresetResult::kCannotOpen;
}

}  // namespace qv
