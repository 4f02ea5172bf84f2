/*
 * Checks the fixed value tables, the searches that turn a typed value into a table index, and the
 * encoding of what they find. Literal entries and a recomputed ladder pin the tables first; the
 * search tests then rely on those numbers. Searches round up to the next entry and stop at the end
 * of the range they may use.
 */
#include "params/value_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "params/encodings.h"

namespace qv {
namespace {

TEST(ValueTables, FreqTableListedEntries) {
    // The size comes first because the list below reads up to entry 237.
    ASSERT_EQ(FreqTable.size(), 238u);
    const struct {
        std::size_t index;
        double hz;
    } listed[] = {{0, 20.0},      {1, 20.6},      {2, 21.2},      {3, 21.9},
                  {4, 22.5},      {54, 98.7},     {55, 102.0},    {56, 105.0},
                  {133, 1019.0},  {134, 1050.0},  {232, 19022.0}, {233, 19593.0},
                  {234, 20000.0}, {235, 20000.0}, {236, 20000.0}, {237, 20000.0}};
    for (const auto& e : listed) EXPECT_EQ(FreqTable[e.index], e.hz) << "entry " << e.index;
}

// Each ladder entry is 20 * 1.03^n rounded half-up to tenths below 100 Hz and to whole hertz
// above, checked against an independent long double power; the ladder rises strictly.
TEST(ValueTables, FreqTableFollowsTheRoundedPowerLadder) {
    // Ends before entry 234: the formula would go on to about 20181 Hz, but the last four entries
    // all hold 20000.
    for (std::size_t n = 0; n < 234; ++n) {
        const long double exact = 20.0L * std::pow(1.03L, static_cast<long double>(n));
        // Entry 54 is about 98.68, so it is rounded in tenths to 98.7; entry 55 is about 101.64
        // and becomes 102.
        const double scale = exact < 100.0L ? 10.0 : 1.0;
        const double expected = static_cast<double>(std::floor(exact * scale + 0.5L)) / scale;
        EXPECT_EQ(FreqTable[n], expected) << "entry " << n;
        if (n > 0) {
            EXPECT_LT(FreqTable[n - 1], FreqTable[n]) << "entry " << n;
        }
    }
}

TEST(ValueTables, QAndReleaseTables) {
    ASSERT_EQ(QTable.size(), 104u);
    EXPECT_EQ(QTable[0], 0.4);
    EXPECT_EQ(QTable[1], 0.42);
    EXPECT_EQ(QTable[100], 128.0);
    for (std::size_t i = 1; i <= 100; ++i) EXPECT_LT(QTable[i - 1], QTable[i]) << i;
    // The entries after 100 repeat the top value, so the strict rise is checked only up to there.
    for (std::size_t i = 100; i < 104; ++i) EXPECT_EQ(QTable[i], 128.0) << i;

    ASSERT_EQ(ReleaseTable.size(), 115u);
    const struct {
        std::size_t index;
        double ms;
    } listed[] = {{0, 0.3},     {1, 0.4},     {7, 1.0},     {8, 2.0},    {105, 99.0},
                  {106, 100.0}, {107, 100.0}, {108, 102.0}, {114, 108.0}};
    for (const auto& e : listed) EXPECT_EQ(ReleaseTable[e.index], e.ms) << "entry " << e.index;
    for (std::size_t i = 1; i < ReleaseTable.size(); ++i) {
        // Equal neighbours are allowed, as entries 106 and 107 are both 100 ms.
        EXPECT_LE(ReleaseTable[i - 1], ReleaseTable[i]) << i;
    }
}

TEST(ValueTables, IndexNotBelow) {
    constexpr std::array<double, 4> table{1.0, 2.0, 2.0, 5.0};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int index;
    } cases[] = {{0.0, 0}, {1.0, 0}, {1.5, 1},   {2.0, 1},  {3.0, 3},
                 {5.0, 3}, {6.0, 3}, {-kInf, 0}, {kInf, 3}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(IndexNotBelow(table, c.value), c.index) << c.value;
    EXPECT_EQ(IndexNotBelow(std::span<const double>{}, 1.0), 0);
}

TEST(ValueTables, ControlSearchesStayInTheirPartOfTheTable) {
    EXPECT_EQ(BandFreqIndex(1000.0), 133);  // typed 1000 shows 1019
    // Too high a value stops at 235, not at the table's last index 237; the Q search likewise
    // stops at 100.
    EXPECT_EQ(BandFreqIndex(30000.0), 235);
    EXPECT_EQ(BandFreqIndex(5.0), 0);
    EXPECT_EQ(BandQIndex(0.41), 1);
    EXPECT_EQ(BandQIndex(500.0), 100);
    EXPECT_EQ(BandQIndex(0.1), 0);
    EXPECT_EQ(ReleaseEditIndex(100.0), 106);
    // A search of the whole table would give 108 (102 ms); this one goes no further than 107,
    // although that entry is below 101.
    EXPECT_EQ(ReleaseEditIndex(101.0), 107);
    EXPECT_EQ(ReleaseEditIndex(0.35), 1);
    // Release entries 106 and 107 both show 100 ms and send 1000.
    EXPECT_EQ(EncodeTenths(ReleaseTable[106]), 1000);
    EXPECT_EQ(EncodeTenths(ReleaseTable[107]), 1000);
}

// Snapping goes up, not to the nearest entry: 287 becomes 295 although the ladder also has 286.
TEST(ValueTables, BandDefaultsSnapToTheLadder) {
    const struct {
        double given;
        double snapped;
    } cases[] = {{20, 20.0},   {31, 31.2},     {287, 295.0},
                 {700, 715.0}, {1710, 1736.0}, {10198, 10225.0}};
    for (const auto& c : cases) EXPECT_EQ(SnapBandFrequency(c.given), c.snapped) << c.given;

    EXPECT_EQ(EncodeFrequency(SnapBandFrequency(kBandDefaultFrequencies[8])), 715);
    EXPECT_EQ(EncodeFrequency(SnapBandFrequency(kBandDefaultFrequencies[10])), 1736);
    // 31.2 Hz is encoded as 312 tenths with 0x8000 added, while the two values above are plain
    // whole hertz.
    EXPECT_EQ(EncodeFrequency(SnapBandFrequency(kBandDefaultFrequencies[1])), 0x8000 + 312);
}

}  // namespace
}  // namespace qv
