/*
 * Checks the file format of PresetFile, its checksum and its failure results, both in memory and
 * on disk. The separate codec in preset_image.h acts as the reference: DecodeFile unpacks what
 * PresetFile wrote, while ForeignImage and EncodeImage build files for its reader. A file is 256
 * plain bytes followed by two symbol bytes for each further image byte, so image offset n from 256
 * up sits at file offset 256 + 2 * (n - 256). Tests that use the disk each work in their own
 * TempFolder and share no state.
 */
#include "presets/preset_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <set>

#include "tests/presets/preset_image.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

using test::DecodeFile;
using test::EncodeImage;
using test::ForeignImage;
using test::GetLe32;
using test::PatternImage;
using test::PutLe32;
using test::TempFolder;
using ::testing::ElementsAreArray;

using Values = std::array<std::int32_t, kPresetValueCount>;

// Slot i holds i * 211, which reaches 57603 at i = 273 and so fits in 16 bits. Values above 32767
// would come back negative if a reader sign-extended them.
Values SampleValues() {
    Values values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 211);
    values[0] = -1;     // reads back as 65535
    values[1] = 70000;  // only the low 16 bits travel: 4464
    // The last slot holds the largest 16-bit value, so a table that ends one entry early shows up.
    values[274] = 65535;
    return values;
}

std::vector<std::uint8_t> WrittenFile(std::int32_t model = 5000) {
    PresetFile data;
    data.SetModel(model);
    return data.BuildPresetFileBytes(SampleValues());
}

// The extension test is case-sensitive and looks only at the end of the name, so "b.KEB" and
// "a.keb.old" both gain ".keb". Reading goes through the short name again, which shows that both
// directions build the same file name.
TEST(PresetFileTest, NamesGetTheExtensionUnlessTheyEndWithIt) {
    TempFolder temp;
    const struct {
        std::string name;
        std::string file;
    } cases[] = {{"Test", "Test.keb"},
                 {"Test.keb", "Test.keb"},
                 {"a.keb.old", "a.keb.old.keb"},
                 {"Live.kebab", "Live.kebab.keb"},
                 {"b.KEB", "b.KEB.keb"}};
    for (const auto& c : cases) {
        PresetFile data;
        EXPECT_EQ(data.WritePresetFile(temp.Path() + c.name, SampleValues()), PresetResult::kOk);
        EXPECT_EQ(std::filesystem::file_size(temp.Path() + c.file), 1878u) << c.name;
        EXPECT_EQ(data.ReadPresetFile(temp.Path() + c.name), PresetResult::kOk) << c.name;
    }
    // Five cases leave four files, because "Test" and "Test.keb" are the same file and the second
    // write replaces the first.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 4);
}

// The empty name has to be caught before the extension is added, or it would become the usable
// file name ".keb".
TEST(PresetFileTest, EmptyPathIsRefusedWithoutTouchingAnything) {
    PresetFile data;
    EXPECT_EQ(data.WritePresetFile("", SampleValues()), PresetResult::kEmptyName);
    EXPECT_EQ(data.ReadPresetFile(""), PresetResult::kEmptyName);
}

TEST(PresetFileTest, WrittenFileHasTheDocumentedLayout) {
    const std::vector<std::uint8_t> file = WrittenFile(5000);
    ASSERT_EQ(file.size(), 1878u);
    // The plain part carries 20 distinct symbols at 20..39, but only the first 16 stand for
    // nibbles. The loop below therefore searches 20..35 and expects exactly one match for each
    // encoded byte.
    const std::set<std::uint8_t> symbols(file.begin() + 20, file.begin() + 40);
    EXPECT_EQ(symbols.size(), 20u);
    for (std::size_t i = 256; i < file.size(); ++i) {
        ASSERT_TRUE(std::count(file.begin() + 20, file.begin() + 36, file[i]) == 1) << i;
    }

    const std::vector<std::uint8_t> image = DecodeFile(file);
    // 256 plain bytes plus (1878 - 256) / 2 = 811 decoded ones give 1067.
    ASSERT_EQ(image.size(), 1067u);
    EXPECT_EQ(GetLe32(image, 256), 512u);
    // The count is stored at 266 and again at 341. ForeignImage fills in only the one at 266, so
    // that is the one the reader has to follow.
    EXPECT_EQ(GetLe32(image, 266), 275u);
    EXPECT_EQ(GetLe32(image, 341), 275u);
    EXPECT_EQ(GetLe32(image, 276), 5000u);
    EXPECT_EQ(GetLe32(image, 286), 0u);
    EXPECT_EQ(image[296], 0);
    EXPECT_EQ(GetLe32(image, 301), 0u);
    EXPECT_EQ(GetLe32(image, 351), 1u);
    EXPECT_EQ(image[512], 0xFF);  // value 0 = -1, low byte first
    EXPECT_EQ(image[513], 0xFF);
    // 70000 - 65536 = 4464 = 0x1170, so the bytes are 0x70 and then 0x11.
    EXPECT_EQ(image[514], 4464 & 0xFF);
    EXPECT_EQ(image[515], 4464 >> 8);
    // The checksum follows the values directly: 512 + 2 * 275 = 1062. It covers the decoded image
    // from byte 0, plain part included, not the encoded file bytes. Its four bytes end at 1065,
    // which leaves image byte 1066 outside it.
    EXPECT_EQ(GetLe32(image, 1062), Crc16(image.data(), 1062));
}

TEST(PresetFileTest, RoundTripKeepsHeaderAndLow16BitsOfValues) {
    TempFolder temp;
    PresetFile writer;
    writer.SetModel(5000);
    writer.SetSaveTime(PresetDateTime{2026, 12, 15, 10, 20, 30});
    ASSERT_EQ(writer.WritePresetFile(temp.Path() + "p", SampleValues()), PresetResult::kOk);

    PresetFile reader;
    ASSERT_EQ(reader.ReadPresetFile(temp.Path() + "p"), PresetResult::kOk);
    EXPECT_EQ(reader.Header().valueCount, 275);
    EXPECT_EQ(reader.Header().dataOffset, 512);
    EXPECT_EQ(reader.Header().password, 0);
    EXPECT_EQ(reader.Header().model, 5000);
    EXPECT_EQ(reader.Header().extra1, 1);
    EXPECT_EQ(reader.Header().extra2, 0);
    EXPECT_EQ(reader.Header().extra3, 0);
    EXPECT_EQ(reader.FileTime(), (PresetDateTime{2026, 12, 15, 10, 20, 30}));

    std::vector<std::int32_t> expected;
    for (std::int32_t v : SampleValues()) expected.push_back(v & 0xFFFF);
    // The reader's table is 20 entries longer than the stored count, and those extra entries are
    // zero: 275 + 20 = 295.
    expected.resize(275 + 20, 0);
    EXPECT_THAT(reader.Values(), ElementsAreArray(expected));
    EXPECT_EQ(reader.Values()[0], 65535);
    EXPECT_EQ(reader.Values()[1], 4464);
}

// Filler and symbols change from one write to the next, so files can't be compared byte for byte;
// equality holds only after reading. Code that needs to know whether two presets match has to
// compare the decoded values.
TEST(PresetFileTest, TwoWritesOfTheSameValuesDifferYetDecodeAlike) {
    const std::vector<std::uint8_t> first = WrittenFile();
    const std::vector<std::uint8_t> second = WrittenFile();
    const auto differs = [&](std::size_t from, std::size_t to) {
        return !std::equal(first.begin() + from, first.begin() + to, second.begin() + from);
    };
    EXPECT_TRUE(differs(0, 20));      // filler
    EXPECT_TRUE(differs(20, 40));     // symbols
    EXPECT_TRUE(differs(256, 1878));  // encoding

    PresetFile a;
    PresetFile b;
    ASSERT_EQ(a.ReadPresetBytes(first), PresetResult::kOk);
    ASSERT_EQ(b.ReadPresetBytes(second), PresetResult::kOk);
    EXPECT_EQ(a.Values(), b.Values());
    EXPECT_EQ(a.Header().model, b.Header().model);
    EXPECT_EQ(a.FileTime(), b.FileTime());
}

// One changed byte anywhere the checksum covers is caught; the two trailing bytes mean nothing.
TEST(PresetFileTest, ChangedBytesAreCaughtByTheChecksum) {
    const std::vector<std::uint8_t> good = WrittenFile(5000);
    const std::vector<std::uint8_t> symbols(good.begin() + 20, good.begin() + 36);
    // Replaces a symbol with the next of the 16, so nibble 3 becomes 4 and 15 wraps to 0. The byte
    // stays a legal symbol, which leaves the checksum as the only thing that can notice the
    // change.
    const auto otherSymbol = [&](std::uint8_t byte) {
        const auto at = std::find(symbols.begin(), symbols.end(), byte) - symbols.begin();
        return symbols[(at + 1) % 16];
    };
    // Offsets 1873 and 1875 decode into image bytes 1064 and 1065, the upper half of the stored
    // checksum, so all four of its bytes must be compared. Offset 36 is a symbol that encodes
    // nothing but is still covered. Offsets 1876 and 1877 form image byte 1066, past the checksum.
    const struct {
        std::size_t at;
        PresetResult expected;
    } cases[] = {{0, PresetResult::kChecksumMismatch},
                 {19, PresetResult::kChecksumMismatch},
                 {36, PresetResult::kChecksumMismatch},
                 {40, PresetResult::kChecksumMismatch},
                 {255, PresetResult::kChecksumMismatch},
                 {256, PresetResult::kChecksumMismatch},
                 {257, PresetResult::kChecksumMismatch},
                 {1000, PresetResult::kChecksumMismatch},
                 {1873, PresetResult::kChecksumMismatch},
                 {1875, PresetResult::kChecksumMismatch},
                 {1876, PresetResult::kOk},
                 {1877, PresetResult::kOk}};

    // A different, earlier file was read into the same object first: a failed read must leave
    // its values in place, never a half-replaced table.
    Values earlier{};
    earlier.fill(7);
    PresetFile writer;
    const std::vector<std::uint8_t> earlierFile = writer.BuildPresetFileBytes(earlier);
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bad = good;
        // Plain bytes may take any value, so adding 1 is enough there; from 256 on the replacement
        // has to be a symbol.
        bad[c.at] = c.at >= 256 ? otherSymbol(bad[c.at]) : static_cast<std::uint8_t>(bad[c.at] + 1);
        PresetFile data;
        ASSERT_EQ(data.ReadPresetBytes(earlierFile), PresetResult::kOk);
        EXPECT_EQ(data.ReadPresetBytes(bad), c.expected) << "byte " << c.at;
        if (c.expected != PresetResult::kOk) {
            EXPECT_EQ(data.Values()[0], 7) << "byte " << c.at;
            EXPECT_EQ(data.Values().size(), 295u) << "byte " << c.at;
        }
    }
}

// Another writer may put the value block elsewhere and store fewer values: the reader follows
// the stored offset and count.
TEST(PresetFileTest, ReadsFilesOfAnotherLayout) {
    const std::vector<std::uint16_t> values = {0, 1, 2, 300, 40000, 65535, 7, 8, 9, 10};
    // With the values at 600 and ten of them, the checksum lands at 600 + 2 * 10 = 620 and the
    // image ends right after it, without the extra byte PresetFile itself writes.
    const std::vector<std::uint8_t> file = EncodeImage(ForeignImage(600, values, 5000, 1));
    PresetFile data;
    ASSERT_EQ(data.ReadPresetBytes(file), PresetResult::kOk);
    EXPECT_EQ(data.Header().dataOffset, 600);
    EXPECT_EQ(data.Header().valueCount, 10);
    EXPECT_EQ(data.Header().password, 1);
    std::vector<std::int32_t> expected(values.begin(), values.end());
    // Ten stored values plus the 20 zero entries the reader appends.
    expected.resize(30, 0);
    EXPECT_THAT(data.Values(), ElementsAreArray(expected));
}

struct DamagedCase {
    const char* name;
    // Holds a maker instead of finished bytes, so each damaged file is built only when the loop
    // reaches its case.
    std::function<std::vector<std::uint8_t>()> make;
};

// Cuts a good file or pads it with the symbol for nibble 0, so that added bytes are legal and
// decode to zeros. The size is the only damage; 1878 gives back a good file unchanged.
std::vector<std::uint8_t> Resized(std::size_t size) {
    std::vector<std::uint8_t> file = WrittenFile();
    file.resize(size, file[20]);
    return file;
}

// A sealed image whose stored offset and count are replaced afterwards; `prepare` may plant
// what a reader that lets offset + 2 * count wrap at 32 bits would take for a good checksum.
std::vector<std::uint8_t> WithOffsetAndCount(
    std::uint32_t offset, std::uint32_t count,
    std::function<void(std::vector<std::uint8_t>&)> prepare) {
    std::vector<std::uint8_t> image =
        ForeignImage(512, std::vector<std::uint16_t>(275, 1), 5000, 0);
    // The new fields go in before `prepare` runs, because a planted checksum has to cover the
    // header as the reader will see it. Encoding comes last and needs the symbols at 20..39 left
    // intact.
    PutLe32(image, 256, offset);
    PutLe32(image, 266, count);
    prepare(image);
    return EncodeImage(image);
}

TEST(PresetFileTest, DamagedOrForeignFilesAreRejectedWithoutCrashing) {
    // The sizes sit just short of a boundary. 256 + 2 * 98 decodes to 354 bytes, one less than the
    // header field at 351..354 needs; 1874 decodes to 1065, one less than the checksum needs. 1877
    // holds the whole checksum but is refused for its odd length.
    const DamagedCase cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }},
        {"shorter than the plain part", [] { return Resized(100); }},
        {"plain part only", [] { return Resized(256); }},
        {"header cut short", [] { return Resized(256 + 2 * 98); }},
        {"values cut off", [] { return Resized(1000); }},
        {"checksum cut short", [] { return Resized(1874); }},
        {"odd length", [] { return Resized(1877); }},
        {"odd padding", [] { return Resized(1879); }},
        {"foreign symbol",
         [] {
             std::vector<std::uint8_t> file = WrittenFile();
             // A byte that is none of the 20 symbols decodes as nibble 15; pick a place whose
             // nibble is not 15 already.
             std::uint8_t foreign = 0;
             while (std::count(file.begin() + 20, file.begin() + 40, foreign) != 0) ++foreign;
             // File offset 600 decodes into image byte 428, between the header and the values but
             // still under the checksum.
             std::size_t at = 600;
             while (file[at] == file[35]) ++at;
             file[at] = foreign;
             return file;
         }},
        {"count one past the image",
         [] { return WithOffsetAndCount(512, 276, [](std::vector<std::uint8_t>&) {}); }},
        {"offset wraps to 0",
         [] {
             // 0xFFFFFF00 + 2 * 0x80 is exactly 2^32, which is 0 in 32 bits. The planted value is
             // the checksum of zero bytes, stored at 0.
             return WithOffsetAndCount(0xFFFFFF00u, 0x80, [](std::vector<std::uint8_t>& image) {
                 PutLe32(image, 0, Crc16(image.data(), 0));
             });
         }},
        {"count wraps below the offset",
         [] {
             // 512 + 2 * 0x7FFFFFFF wraps to 510, inside the image, so the planted checksum covers
             // the first 510 bytes and is stored there.
             return WithOffsetAndCount(512, 0x7FFFFFFFu, [](std::vector<std::uint8_t>& image) {
                 PutLe32(image, 510, Crc16(image.data(), 510));
             });
         }},
        {"all zeros", [] { return std::vector<std::uint8_t>(1878, 0); }},
    };
    for (const DamagedCase& c : cases) {
        PresetFile data;
        // Starts from a successful read, so that "unchanged" is tested against a filled table and
        // not an empty one.
        ASSERT_EQ(data.ReadPresetBytes(Resized(1878)), PresetResult::kOk);
        const std::vector<std::int32_t> before = data.Values();
        EXPECT_EQ(data.ReadPresetBytes(c.make()), PresetResult::kChecksumMismatch) << c.name;
        EXPECT_EQ(data.Values(), before) << c.name;
    }
}

// Only an even surplus passes: 64 more symbols decode to 32 whole bytes behind the checksum,
// whereas one odd byte is refused.
TEST(PresetFileTest, EvenPaddingAfterTheChecksumIsIgnored) {
    PresetFile data;
    EXPECT_EQ(data.ReadPresetBytes(Resized(1878 + 64)), PresetResult::kOk);
    EXPECT_EQ(data.Header().valueCount, 275);
}

TEST(PresetFileTest, FileTooShortForAHeaderChangesNothing) {
    PresetFile data;
    ASSERT_EQ(data.ReadPresetBytes(Resized(1878)), PresetResult::kOk);
    // Sets a model that differs from the file's 5000, so a header overwritten by the failed read
    // would show. 300 bytes decode to 278, which holds the offset and count fields whole but cuts
    // the model at 276..279 in half.
    data.SetModel(1234);
    const PresetHeader before = data.Header();
    EXPECT_EQ(data.ReadPresetBytes(Resized(300)), PresetResult::kChecksumMismatch);
    EXPECT_EQ(data.Header().model, 1234);
    EXPECT_EQ(data.Header().valueCount, before.valueCount);
}

// A folder under the preset's name counts as unopenable, just like a missing file. A file above
// kMaxFileSize does open and gets the same result as a damaged one.
TEST(PresetFileTest, UnreadableOrHugeFiles) {
    TempFolder temp;
    std::filesystem::create_directory(temp.Path() + "folder.keb");
    test::WriteAll(temp.Path() + "huge.keb",
                   std::vector<std::uint8_t>(PresetFile::kMaxFileSize + 2, 0));
    PresetFile data;
    EXPECT_EQ(data.ReadPresetFile(temp.Path() + "missing"), PresetResult::kCannotOpen);
    EXPECT_EQ(data.ReadPresetFile(temp.Path() + "folder"), PresetResult::kCannotOpen);
    EXPECT_EQ(data.ReadPresetFile(temp.Path() + "huge"), PresetResult::kChecksumMismatch);
}

// WritePresetFile doesn't create missing parent folders.
TEST(PresetFileTest, WriteIntoMissingFolderGives5) {
    TempFolder temp;
    PresetFile data;
    EXPECT_EQ(data.WritePresetFile(temp.Path() + "no/such/folder/p", SampleValues()),
              PresetResult::kCannotCreate);
}

// A write that fails after the file was opened (here: the file size limit cuts it short) is a
// failure; no truncated file is left under the name, and a preset that was there keeps its
// bytes.
TEST(PresetFileTest, ShortWriteGives5AndKeepsWhatWasThere) {
    for (const bool existing : {false, true}) {
        TempFolder temp;
        const std::string path = temp.Path() + "p.keb";
        std::vector<std::uint8_t> before;
        if (existing) {
            PresetFile writer;
            // All-zero values differ from SampleValues(), so the old preset can be told from the
            // new one.
            ASSERT_EQ(writer.WritePresetFile(path, Values{}), PresetResult::kOk);
            before = test::ReadAll(path);
        }
        PresetResult result;
        {
            // A complete file needs 1878 bytes, so a limit of 1000 lets the write begin but not
            // finish. The inner block keeps the limit to this one write, after the older preset is
            // stored and before the checks.
            const test::FileSizeLimit limit(1000);
            PresetFile data;
            result = data.WritePresetFile(temp.Path() + "p", SampleValues());
        }
        EXPECT_EQ(result, PresetResult::kCannotCreate) << existing;
        // The file must exist exactly when it did before the write.
        EXPECT_EQ(std::filesystem::exists(path), existing);
        if (existing) {
            EXPECT_EQ(test::ReadAll(path), before);
        }
        // Nothing else is left in the folder either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                                std::filesystem::directory_iterator()),
                  existing ? 1 : 0);
    }
}

}  // namespace
}  // namespace qv
