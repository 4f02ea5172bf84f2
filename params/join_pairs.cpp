#include "params/join_pairs.h"

#include <array>

#include "params/slot_map.h"

namespace qv {
namespace {

using slot_map::GroupBlock;
using slot_map::kGroupBlocks;

constexpr std::size_t kPairCount = [] {
    std::size_t n = 0;
    for (const GroupBlock& b : kGroupBlocks) n += static_cast<std::size_t>(b.count);
    return n;
}();

// Each slot of output group 0 pairs with the slot at the same place in output group 1.
constexpr std::array<JoinPair, kPairCount> kPairs = [] {
    std::array<JoinPair, kPairCount> pairs{};
    std::size_t at = 0;
    for (const GroupBlock& b : kGroupBlocks) {
        for (int k = 0; k < b.count; ++k) pairs[at++] = {b.Slot(0, k), b.Slot(1, k)};
    }
    return pairs;
}();

// No slot may belong to two pairs: the runs of both groups are disjoint.
constexpr bool PairsAreDisjoint() {
    std::array<bool, kSlotCount> used{};
    for (const JoinPair& p : kPairs) {
        for (int slot : {p.source, p.partner}) {
            if (slot < 0 || slot >= kSlotCount || used[static_cast<std::size_t>(slot)]) {
                return false;
            }
            used[static_cast<std::size_t>(slot)] = true;
        }
    }
    return true;
}
static_assert(PairsAreDisjoint());
static_assert(kPairCount == 75);

}  // namespace

std::span<const JoinPair> JoinPairs() {
    return kPairs;
}

std::optional<int> JoinedPartner(int slot) {
    for (const JoinPair& p : kPairs) {
        if (slot == p.source) return p.partner;
        if (slot == p.partner) return p.source;
    }
    return std::nullopt;
}

}  // namespace qv
