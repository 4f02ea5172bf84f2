#pragma once

// The two sides of an EQ exchange: the filters an EQ text file asks for, and one output group's
// equaliser as the processor holds it (15 bands, a high-pass and a low-pass crossover).

#include <array>
#include <string>

#include "eq_exchange/eq_note.h"
#include "params/slot_map.h"

namespace qv::eq_exchange {

// The filter kinds the text formats carry and this program reads. The first-order kinds have
// no type in either format; they come only from the comment lines the export writes for them.
enum class FilterKind {
    kPeaking,
    kLowShelf,
    kHighShelf,
    kHighPass,   // second order
    kLowPass,    // second order
    kHighPass1,  // first order
    kLowPass1,   // first order
};

constexpr bool IsBandKind(FilterKind kind) {
    return kind == FilterKind::kPeaking || kind == FilterKind::kLowShelf ||
           kind == FilterKind::kHighShelf;
}
constexpr bool IsHighPassKind(FilterKind kind) {
    return kind == FilterKind::kHighPass || kind == FilterKind::kHighPass1;
}
constexpr bool IsLowPassKind(FilterKind kind) {
    return kind == FilterKind::kLowPass || kind == FilterKind::kLowPass1;
}
constexpr bool IsFirstOrder(FilterKind kind) {
    return kind == FilterKind::kHighPass1 || kind == FilterKind::kLowPass1;
}
// The band shape of a band kind.
constexpr int ShapeOf(FilterKind kind) {
    if (kind == FilterKind::kLowShelf) return slot_map::kShapeLowShelf;
    if (kind == FilterKind::kHighShelf) return slot_map::kShapeHighShelf;
    return slot_map::kShapePeaking;
}

// The Q a second-order high or low pass gets when its line gives none (Butterworth), and the Q
// of a shelf without one: the shelf slope S = 1, the steepest shelf without an overshoot, which
// is Q = 1/√2 at every gain.
inline constexpr double kDefaultPassQ = 0.70710678118654752;
inline constexpr double kDefaultShelfQ = 0.70710678118654752;

// One filter line of a text file that is switched on.
struct RequestedFilter {
    int line = 0;    // 1-based line of the file
    int number = 0;  // the N of "Filter N:", 0 when the line has none
    FilterKind kind = FilterKind::kPeaking;
    std::string type;  // the type word as written ("PK", "LSC", ...)
    double frequency = 0;
    double gainDb = 0;  // band kinds only
    double q = 0;       // second-order kinds only
    bool qGiven = false;
};

enum class TextFormat {
    kParametric,   // "Preamp: ..." and "Filter N: ON PK Fc ..." lines
    kMeasurement,  // a measurement program's "Filter Settings file" export
};

// One band of an output group, in engineering units.
struct Band {
    int shape = slot_map::kShapePeaking;
    double frequency = 0;
    double gainDb = 0;
    double q = 0;

    bool operator==(const Band&) const = default;
};

// A crossover filter: its code (crossover code table) and corner frequency.
struct Crossover {
    int code = 0;
    double frequency = 0;

    bool operator==(const Crossover&) const = default;
};

// One output group's equaliser and crossovers.
struct OutputEq {
    std::array<Band, slot_map::kBandCount> bands{};
    Crossover highPass;
    Crossover lowPass;

    bool operator==(const OutputEq&) const = default;
};

}  // namespace qv::eq_exchange
