#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace qv {

// The random decisions of the fault switches. The generator and the way its numbers are turned
// into decisions are fixed, so one seed gives the same faults on every machine.
class FaultDice {
  public:
    explicit FaultDice(std::uint32_t seed = 1) : engine_(seed) {}

    void Reseed(std::uint32_t seed) { engine_.seed(seed); }

    // True with the given probability. Probabilities of 0 and 1 draw nothing, so switching one
    // fault fully off or on leaves the sequence of the other faults as it was.
    bool Roll(double probability);

    // A number in 0..n-1 (n > 0).
    std::size_t Pick(std::size_t n);

  private:
    std::mt19937 engine_;
};

}  // namespace qv
