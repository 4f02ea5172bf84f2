#pragma once

#include <optional>
#include <span>

namespace qv {

// While "Joint" is on, each setting of output group 0 is mirrored onto its twin in output group 1
// (and the routes into output 1 onto the routes into output 2).
struct JoinPair {
    int source;
    int partner;
};

std::span<const JoinPair> JoinPairs();

// The other slot of the pair that holds `slot`, if any.
std::optional<int> JoinedPartner(int slot);

}  // namespace qv
