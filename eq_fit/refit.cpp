/*
 * Searches an import plan's bands jointly on the ladders and keeps the outcome only when it
 * measures strictly better. The levels the plan's filters asked for are summed on a grid as the
 * target, and the plan's snapped bands and crossovers are the starting point. The found bands go
 * into a copy of the plan, which replaces the caller's plan only at the very end, so a return of
 * false leaves that plan unchanged.
 */
#include "eq_fit/refit.h"

#include <algorithm>

#include "eq_exchange/fidelity.h"
#include "eq_exchange/output_eq.h"
#include "params/slot_map.h"

namespace qv::eq_fit {
namespace {

namespace eqx = eq_exchange;

// The "OFF" codes: a crossover the file does not set is on neither side of the figure.
constexpr int kHighPassOff = 64;
constexpr int kLowPassOff = 65;

// Filters that got no band count too, since `placed` is not looked at: free bands can then make up
// for them.
std::vector<double> RequestedLevels(const eqx::ImportPlan& plan, const curves::ColumnTable& table) {
    const auto width = static_cast<std::size_t>(table.Width());
    std::vector<double> sum(width, 0.0), scratch(width, 0.0);
    for (const eqx::BandOutcome& outcome : plan.bandFilters) {
        eqx::AddRequestedLevels(outcome.requested, table, scratch, sum);
    }
    for (const eqx::CrossoverOutcome& outcome : plan.crossovers) {
        for (const eqx::RequestedFilter& section : outcome.sections) {
            eqx::AddRequestedLevels(section, table, scratch, sum);
        }
    }
    return sum;
}

bool HasFilter(const eqx::ImportPlan& plan, int band) {
    return std::any_of(plan.bandFilters.begin(), plan.bandFilters.end(),
                       [band](const eqx::BandOutcome& o) { return o.placed && o.band == band; });
}

}  // namespace

bool RefitPlan(eqx::ImportPlan& plan, FitControl* control, int points) {
    if (!plan.ok) return false;
    std::vector<double> centres;
    for (const eqx::BandOutcome& outcome : plan.bandFilters) {
        centres.push_back(outcome.requested.frequency);
    }
    const curves::ColumnTable table = eqx::FidelityTable(points, centres);
    const std::vector<double> desired = RequestedLevels(plan, table);

    SearchStart start;
    for (const eqx::Band& band : plan.bands) {
        start.bands.push_back(ToLadder(band).value_or(LadderBand{}));
    }
    // The search's crossover option stays false and the crossovers found are not copied back: the
    // refit changes bands only.
    start.highPass = plan.highPass.value_or(eqx::Crossover{kHighPassOff, 0});
    start.lowPass = plan.lowPass.value_or(eqx::Crossover{kLowPassOff, 0});
    SearchSettings settings;
    settings.bands = slot_map::kBandCount;
    settings.maxGain10 = 120;
    settings.boostLimit.reset();
    settings.powers = {2, 8, 32};
    const SearchResult found = SearchLadders(table, desired, start, settings, control);
    if (found.cancelled) return false;

    eqx::ImportPlan refit = plan;
    refit.defaultBands.clear();
    refit.refitBands.clear();
    for (int b = 0; b < slot_map::kBandCount; ++b) {
        const LadderBand& band = found.bands[static_cast<std::size_t>(b)];
        const bool own = HasFilter(plan, b);
        eqx::Band& applied = refit.bands[static_cast<std::size_t>(b)];
        // A band that carries a filter stays as found even at 0 dB, because an outcome still
        // points to it; a free one goes back to its default.
        if (band.gain10 == 0 && !own) {
            applied = eqx::DefaultBand(b);
            refit.defaultBands.push_back(b);
            continue;
        }
        applied = ToBand(band);
        if (!own) refit.refitBands.push_back(b);
    }
    for (eqx::BandOutcome& outcome : refit.bandFilters) {
        if (outcome.placed) outcome.applied = refit.bands[static_cast<std::size_t>(outcome.band)];
    }
    eqx::MeasureFidelity(refit, points);
    // The negated comparison makes a tie, or a NaN on either side, keep the snapped plan.
    if (!(refit.fidelity.db < plan.fidelity.db)) return false;
    refit.snappedFidelity = plan.fidelity;
    plan = std::move(refit);
    return true;
}

}  // namespace qv::eq_fit
