#pragma once

// What an EQ text file becomes on one output group: up to 15 bands (peaking, low shelf, high
// shelf; a shelf stays a shelf) on the processor's value ladders, the crossovers its high- and
// low-pass sections make up, and a report of every filter, requested against applied, with the
// fidelity figure. The plan is computed without touching anything; the client writes its slots,
// the output page applies it through its own items.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "eq_exchange/eq_filters.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/fidelity.h"

namespace qv::eq_exchange {

struct ImportOptions {
    // More band filters with a gain than the output has bands: keep the 15 with the largest
    // |gain| rather than refusing the file.
    bool keepLargest = false;
    int fidelityPoints = kFidelityPoints;
    // The output as it is before the import: the plan then names the crossovers that the file
    // leaves as they are.
    std::optional<OutputEq> current;
};

// One band filter of the file and what became of it.
struct BandOutcome {
    RequestedFilter requested;
    bool placed = false;
    int band = -1;            // when placed
    Band applied;             // when placed: the values the band's slots hold
    double differenceDb = 0;  // this filter alone, requested against applied (or flat)
    std::vector<Note> notes;  // limits met, defaults taken, why not placed
};

// The high-pass (or low-pass) sections of the file and the crossover they set.
struct CrossoverOutcome {
    bool highPass = true;
    std::vector<RequestedFilter> sections;
    bool applied = false;
    Crossover crossover;      // when applied: the values its slots hold
    double differenceDb = 0;  // these sections alone, requested against applied (or flat)
    std::vector<Note> notes;  // why not applied, limits met
};

struct ImportPlan {
    bool ok = false;
    Note error;                       // when not ok; nothing is to be written
    bool tooManyBandFilters = false;  // the error: keepLargest would have taken the file
    TextFormat format = TextFormat::kParametric;
    std::array<Band, slot_map::kBandCount> bands{};  // all 15, as they are to be written
    std::optional<Crossover> highPass;               // set only when the file sets it
    std::optional<Crossover> lowPass;
    std::vector<BandOutcome> bandFilters;  // in file order
    std::vector<CrossoverOutcome> crossovers;
    // The crossovers the file does not set, as they stay (known when the output was given).
    std::vector<Note> keptCrossovers;
    std::vector<int> defaultBands;  // bands no filter of the file went to
    std::vector<Note> notApplied;   // lines read but not applicable (from the reader)
    std::vector<Note> skipped;      // filters switched off or unused (from the reader)
    // The requested filters' summed response against the applied ones' (the 15 bands and the
    // crossovers the file sets); a crossover the file does not mention is on neither side.
    Difference fidelity;
    // After a joint refit of the bands: the figure of the filter-by-filter snapping it replaced,
    // and the bands without a filter of their own that the refit uses.
    std::optional<Difference> snappedFidelity;
    std::vector<int> refitBands;
};

ImportPlan PlanImport(const ParsedEq& eq, const ImportOptions& options = {});

// Computes the plan's fidelity figure and each filter's own difference again, after its bands
// changed.
void MeasureFidelity(ImportPlan& plan, int points = kFidelityPoints);

// The output after the import: the plan's bands and crossovers, the rest of `current` as it was.
OutputEq ApplyPlan(const ImportPlan& plan, const OutputEq& current);

// The slots the import writes: the group's 60 band slots, then the code and frequency slots of
// each crossover the file sets. Nothing for a plan that is not ok.
std::vector<std::pair<int, std::int32_t>> ImportSlotValues(const ImportPlan& plan, int group);

}  // namespace qv::eq_exchange
