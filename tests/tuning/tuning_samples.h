#pragma once

#include <cstdint>

#include "sim/processor_defaults.h"
#include "tuning/setting_values.h"

namespace qv::tuning::test {

// A processor as it leaves the factory.
inline TuningValues FactoryValues() {
    TuningValues values{};
    const SlotValues defaults = DefaultSlotValues();
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = defaults[i];
    return values;
}

// Any 16-bit value in every slot, valid encodings or not.
inline TuningValues ScrambledValues(std::uint32_t seed) {
    TuningValues values{};
    for (auto& value : values) {
        seed = seed * 1664525u + 1013904223u;
        value = static_cast<std::int32_t>(seed >> 16);
    }
    return values;
}

}  // namespace qv::tuning::test
