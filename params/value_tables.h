#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "params/slot_map.h"

// The fixed value ladders the controls step through. A control holds an index into one of these
// tables; the value sent to the processor is the entry, encoded for its slot.

namespace qv {

inline constexpr std::size_t kFreqTableSize = 238;
inline constexpr std::size_t kQTableSize = 104;
inline constexpr std::size_t kReleaseTableSize = 115;

// The parts of the tables the controls use: band frequencies and crossover edits 20 Hz..20 kHz,
// band Q 0.4..128, limiter release 0.3..100 ms (the last two of these both 100 ms).
inline constexpr std::size_t kBandFreqCount = 236;
inline constexpr std::size_t kBandQCount = 101;
inline constexpr std::size_t kReleaseEditCount = 108;

namespace detail {

// Rounds a non-negative value to the nearest integer, halves up.
constexpr double RoundHalfUp(double value) {
    return static_cast<double>(static_cast<long long>(value + 0.5));
}

// Entry n is 20 * 1.03^n for n = 0..233, to one decimal below 100 Hz and to whole hertz above;
// the rest is 20 kHz. The repeated product stays within a few units in the 14th digit of the
// exact power, while the nearest exact power to a rounding tie is 0.0013 away from it.
constexpr std::array<double, kFreqTableSize> MakeFreqTable() {
    constexpr std::size_t kLadder = 234;
    std::array<double, kFreqTableSize> table{};
    double exact = 20.0;
    for (std::size_t n = 0; n < kLadder; ++n) {
        table[n] = exact < 100.0 ? RoundHalfUp(exact * 10.0) / 10.0 : RoundHalfUp(exact);
        exact *= 1.03;
    }
    for (std::size_t n = kLadder; n < kFreqTableSize; ++n) table[n] = 20000.0;
    return table;
}

// 0.3..1.0 ms in tenths, then whole milliseconds 2..99, then a tail the processor expects as it
// is: 100 twice and no 101.
constexpr std::array<double, kReleaseTableSize> MakeReleaseTable() {
    constexpr std::array<double, 9> kTail{100.0, 100.0, 102.0, 103.0, 104.0,
                                          105.0, 106.0, 107.0, 108.0};
    std::array<double, kReleaseTableSize> table{};
    std::size_t n = 0;
    for (int tenths = 3; tenths <= 10; ++tenths) table[n++] = tenths / 10.0;
    for (int ms = 2; ms <= 99; ++ms) table[n++] = ms;
    for (double ms : kTail) table[n++] = ms;
    return table;
}

}  // namespace detail

inline constexpr std::array<double, kFreqTableSize> FreqTable = detail::MakeFreqTable();

// The last four entries repeat 128.
inline constexpr std::array<double, kQTableSize> QTable{
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56,  0.59,  0.63,  0.67,  0.71,  0.75,  0.79,  0.84, 0.89,
    0.94, 1.0,  1.06, 1.12, 1.19, 1.26, 1.3,   1.4,   1.5,   1.6,   1.7,   1.8,   1.9,   2.0,  2.1,
    2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,   3.4,   3.6,   3.8,   4.0,   4.2,   4.5,   4.8,  5.0,
    5.3,  5.7,  6.0,  6.3,  6.7,  7.1,  7.6,   8.0,   8.5,   9.0,   9.5,   10.1,  10.7,  11.3, 12.0,
    12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0,  19.0,  20.0,  21.0,  23.0,  24.0,  25.0,  27.0, 29.0,
    30.0, 32.0, 34.0, 36.0, 38.0, 40.0, 43.0,  45.0,  48.0,  51.0,  54.0,  57.0,  60.0,  64.0, 68.0,
    72.0, 76.0, 81.0, 85.0, 91.0, 96.0, 102.0, 108.0, 114.0, 121.0, 128.0, 128.0, 128.0, 128.0};

inline constexpr std::array<double, kReleaseTableSize> ReleaseTable = detail::MakeReleaseTable();

// Where the equaliser reset puts bands 0..14. A band control snaps each to the frequency ladder,
// so the processor receives e.g. 715 Hz for 700 Hz.
inline constexpr std::array<double, slot_map::kBandCount> kBandDefaultFrequencies{
    20, 31, 48, 75, 117, 184, 287, 448, 700, 1095, 1710, 2673, 4176, 6526, 10198};

// The Q every band starts at: the processor's own default, and where the equaliser reset puts it.
inline constexpr double kBandStartQ = 1.4;

// The index of the first entry not below `value`; the last index when `value` exceeds every
// entry; 0 when it is below the first. A NaN (a text field may hold anything) gives 0, as does an
// empty table.
int IndexNotBelow(std::span<const double> table, double value);

// The same search over the part of a table a control uses.
int BandFreqIndex(double hz);     // FreqTable[0..235]
int BandQIndex(double q);         // QTable[0..100]
int ReleaseEditIndex(double ms);  // ReleaseTable[0..107]

// The ladder frequency a band control shows for `hz`.
double SnapBandFrequency(double hz);

}  // namespace qv
