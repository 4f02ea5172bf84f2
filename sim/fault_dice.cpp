#include "sim/fault_dice.h"

namespace qv {

bool FaultDice::Roll(double probability) {
    if (!(probability > 0.0)) return false;
    if (probability >= 1.0) return true;
    // mt19937 yields exactly 32 bits; dividing by 2^32 gives [0, 1) without the
    // implementation-defined algorithms of the standard distributions.
    const double draw = static_cast<double>(engine_()) / 4294967296.0;
    return draw < probability;
}

std::size_t FaultDice::Pick(std::size_t n) {
    return static_cast<std::size_t>(engine_()) % n;
}

}  // namespace qv
