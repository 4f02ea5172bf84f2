/*
 * Expands a few runs of slot numbers at compile time into one flat pair table, which both the
 * listing and the partner lookup read.
 */
#include "link/join_pairs.h"

#include <array>

namespace qv {
namespace {

struct Run {
    int source;
    int partner;
    int count;
};

// Consecutive sources pair with consecutive partners.
constexpr std::array<Run, 5> kRuns{{
    {9, 10, 1},
    {11, 13, 2},
    {15, 19, 4},
    {23, 31, 8},
    {39, 99, 60},
}};

constexpr std::size_t kPairCount = [] {
    std::size_t n = 0;
    for (const Run& r : kRuns) n += static_cast<std::size_t>(r.count);
    return n;
}();

constexpr std::array<JoinPair, kPairCount> kPairs = [] {
    std::array<JoinPair, kPairCount> pairs{};
    std::size_t at = 0;
    for (const Run& r : kRuns) {
        // The run {11, 13, 2} gives the pairs 11-13 and 12-14.
        for (int k = 0; k < r.count; ++k) pairs[at++] = {r.source + k, r.partner + k};
    }
    return pairs;
}();

static_assert(kPairCount == 75);

}  // namespace

std::span<const JoinPair> JoinPairs() {
    return kPairs;
}

// Works in both directions: 39 gives 99 and 99 gives 39. No slot is in two pairs, so the first
// match is the only one; an unpaired slot such as 0 gives nothing.
std::optional<int> JoinedPartner(int slot) {
    for (const JoinPair& p : kPairs) {
        if (slot == p.source) return p.partner;
        if (slot == p.partner) return p.source;
    }
    return std::nullopt;
}

}  // namespace qv
