#pragma once

// Which of the processor's crossover codes a set of high-pass (or low-pass) sections of a file
// makes up. The sections of a cascade may come in any order; two first-order sections at one
// corner are one second-order section of Q 0.5 (both are a double real pole), so a file can say
// "Linkwitz-Riley 12 dB/Oct" as one section of Q 0.5. Each code is compared through the section
// constants it is computed with.

#include <span>
#include <string>
#include <vector>

#include "eq_exchange/eq_filters.h"

namespace qv::eq_exchange {

// A section's Q may differ this much (relative) from the code's and still match: files write Q
// with two or three decimals (0.71 or 0.707 for Butterworth's 0.70711, 0.58 for Bessel's
// 0.57735), and the closest two constants of different codes lie 2.0 % apart (0.5 and 0.5098).
// The fidelity figure shows whatever difference remains.
inline constexpr double kSectionQTolerance = 0.02;
// The sections of one crossover share one corner frequency, within this much (relative).
inline constexpr double kCornerTolerance = 0.01;

// A cascade as a text file can say it: the Q of each second-order section, ascending, with pairs
// of first-order sections counted as sections of Q 0.5, and whether one first-order section is
// left over (neither format has a type for it).
struct CrossoverShape {
    std::vector<double> q;
    bool firstOrder = false;
};

// The shape of a crossover code's cascade, from the section constants it is computed with;
// empty for the "OFF" codes and for numbers that are no crossover code.
CrossoverShape ShapeOfCode(int code);

struct CrossoverMatch {
    bool matched = false;
    int code = 0;          // when matched
    double frequency = 0;  // the corner the sections ask for (the first section's)
    double deviation = 0;  // largest relative Q difference of a section, when matched
    Note reason;           // why not, when not matched
};

// The sections are the filters of one side (all high-pass kinds or all low-pass kinds), at
// least one. Among codes that match, the closest wins; the 6 dB/Oct codes, the same filter for
// all three types, give the Butterworth one.
CrossoverMatch MatchCrossover(std::span<const RequestedFilter> sections, bool highPass);

// "Butterworth 24 dB/Oct", "6 dB/Oct", "off"; the number itself for a code outside the table.
// (CrossoverName in note_text.h says it in every language.)
std::string DescribeCrossover(int code);

}  // namespace qv::eq_exchange
