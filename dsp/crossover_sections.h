#pragma once

// The biquad sections each crossover code stands for. Used by the filter curves; the graph and
// the client reach it through filter_curves.h.

#include <optional>
#include <span>

#include "dsp/filter_curves.h"

namespace qv::curves {

// One section of a crossover cascade, `count` times in a row.
struct CrossoverStage {
    SectionKind kind;
    double p;  // Q squared for the second-order kinds
    int count;
};

// The stages of a crossover code in cascade order: empty for the "OFF" codes, nothing for a
// number that is not a crossover code.
std::optional<std::span<const CrossoverStage>> CrossoverStages(int code);

}  // namespace qv::curves
