/*
 * Turns the filters read from an EQ text file into a plan for one output group and then into the
 * values to store. PlanImport splits the filters into bands, high-pass and low-pass sections,
 * chooses which band filters get a place, snaps them to values the processor can hold and matches
 * each side's sections to a crossover code. MeasureFidelity then compares the requested curves
 * with the planned ones, so it needs the bands and crossovers already filled in. ApplyPlan and
 * ImportSlotValues use a plan only when its ok flag is set, which PlanImport does last.
 */
#include "eq_exchange/eq_import.h"

#include <algorithm>
#include <cmath>

#include "dsp/filter_curves.h"
#include "eq_exchange/crossover_match.h"
#include "eq_exchange/output_eq.h"
#include "eq_exchange/output_levels.h"
#include "eq_exchange/snapping.h"
#include "params/encodings.h"

namespace qv::eq_exchange {
namespace {

constexpr int kBands = slot_map::kBandCount;

// The values as the slots hold them: through the encodings and back.
Band Stored(Band band) {
    // The plan carries the decoded values, so the curves measured later include the rounding of
    // the encodings.
    band.frequency = DecodeFrequency(EncodeFrequency(band.frequency));
    band.gainDb = DecodeOffsetTenths(EncodeOffsetTenths(band.gainDb));
    band.q = DecodeQ(EncodeQ(band.q));
    return band;
}

Note Says(NoteCode code, std::vector<double> numbers = {}) {
    return {0, code, std::move(numbers), {}};
}

void NoteFrequencyLimit(const Snapped& snapped, double requested, std::vector<Note>& notes) {
    // Only a value held at a limit is reported; ordinary rounding to the nearest step passes
    // without a note.
    if (!snapped.limited) return;
    notes.push_back(Says(requested < snapped.value ? NoteCode::kFcRaised : NoteCode::kFcLowered,
                         {snapped.value}));
}

BandOutcome PlaceBand(const RequestedFilter& filter, int band) {
    BandOutcome outcome;
    outcome.requested = filter;
    outcome.placed = true;
    outcome.band = band;
    const Snapped frequency = SnapFrequency(filter.frequency);
    const Snapped q = SnapQ(filter.q);
    const Snapped gain = SnapGain(filter.gainDb);
    NoteFrequencyLimit(frequency, filter.frequency, outcome.notes);
    if (q.limited) {
        outcome.notes.push_back(
            Says(filter.q < q.value ? NoteCode::kQRaised : NoteCode::kQLowered, {q.value}));
    }
    if (gain.limited) outcome.notes.push_back(Says(NoteCode::kGainLimited, {gain.value}));
    const bool shelf = filter.kind != FilterKind::kPeaking;
    if (shelf && !filter.qGiven) {
        outcome.notes.push_back(Says(NoteCode::kShelfDefaultSlope));
    }
    // Tests the snapped Q, not the requested one. The band keeps its higher Q; the note tells that
    // the shelf gets no steeper than Q 2.
    if (shelf && q.value > curves::kShelfMaxQ)
        outcome.notes.push_back(Says(NoteCode::kShelfRunsAtQ2));
    outcome.applied = Stored({ShapeOf(filter.kind), frequency.value, gain.value, q.value});
    return outcome;
}

// Leaves placed and applied untouched, so MeasureFidelity counts the filter's whole curve as
// difference.
BandOutcome LeaveOut(const RequestedFilter& filter, NoteCode why) {
    BandOutcome outcome;
    outcome.requested = filter;
    outcome.notes.push_back(Says(why));
    return outcome;
}

CrossoverOutcome PlanCrossover(std::vector<RequestedFilter> sections, bool highPass) {
    CrossoverOutcome outcome;
    outcome.highPass = highPass;
    outcome.sections = std::move(sections);
    // The match looks at the sections where they now live, in the outcome; the parameter was moved
    // from one line earlier.
    const CrossoverMatch match = MatchCrossover(outcome.sections, highPass);
    if (!match.matched) {
        outcome.notes.push_back(match.reason);
        return outcome;
    }
    const Snapped frequency = SnapFrequency(match.frequency);
    NoteFrequencyLimit(frequency, match.frequency, outcome.notes);
    outcome.applied = true;
    outcome.crossover = {match.code, DecodeFrequency(EncodeFrequency(frequency.value))};
    // A matched code can still filter nothing, because its stored corner lies outside the working
    // range: a low-pass at 20000 Hz is off. It stays applied and only gets a note.
    if (curves::CrossoverIsFlat(match.code, outcome.crossover.frequency)) {
        outcome.notes.push_back(Says(NoteCode::kCrossoverOff));
    }
    if (std::any_of(outcome.sections.begin(), outcome.sections.end(),
                    [](const RequestedFilter& s) { return IsFirstOrder(s.kind); })) {
        outcome.notes.push_back(Says(NoteCode::kFirstOrderFromComment));
    }
    return outcome;
}

// Which band filters get a band: all of them when they fit. Otherwise the file is refused, or,
// when asked, the 15 of largest |gain| are kept (the earlier line first among equal gains).
// Filters of exactly 0 dB change nothing and take the bands that are left.
bool ChooseBands(const std::vector<RequestedFilter>& filters, bool keepLargest,
                 std::vector<std::size_t>& placed, std::vector<BandOutcome>& leftOut, Note& error) {
    std::vector<std::size_t> withGain;
    std::vector<std::size_t> flat;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        (filters[i].gainDb != 0 ? withGain : flat).push_back(i);
    }
    // Only filters with gain can cause a refusal. With 15 of them and 3 at 0 dB the file is
    // accepted, and the 3 are left out.
    if (withGain.size() > static_cast<std::size_t>(kBands)) {
        if (!keepLargest) {
            error = Says(NoteCode::kTooManyBandFilters,
                         {static_cast<double>(withGain.size()), static_cast<double>(kBands)});
            return false;
        }
        // The sort has to be stable: the indices start in file order, which is what lets the
        // earlier line win among equal gains.
        std::stable_sort(withGain.begin(), withGain.end(), [&](std::size_t a, std::size_t b) {
            return std::fabs(filters[a].gainDb) > std::fabs(filters[b].gainDb);
        });
        for (std::size_t i = kBands; i < withGain.size(); ++i) {
            leftOut.push_back(LeaveOut(filters[withGain[i]], NoteCode::kNotAmongLargest));
        }
        withGain.resize(kBands);
    }
    placed = withGain;
    // With 13 filters that have gain and 4 flat ones, the first 2 flat ones fill the bands and the
    // other 2 are left out.
    for (std::size_t i : flat) {
        if (placed.size() < static_cast<std::size_t>(kBands)) {
            placed.push_back(i);
        } else {
            leftOut.push_back(LeaveOut(filters[i], NoteCode::kNoBandLeft));
        }
    }
    // Back to file order, which the sort by gain and the appended flat filters have disturbed;
    // BandPositions counts through this list when numbers are not used.
    std::sort(placed.begin(), placed.end());
    return true;
}

// A filter numbered N (1..15) goes to band N when every placed filter carries such a number, so
// that a file this program wrote comes back to the same bands; otherwise the bands are filled in
// file order.
std::vector<int> BandPositions(const std::vector<RequestedFilter>& filters,
                               const std::vector<std::size_t>& placed) {
    // One placed filter without a usable number switches all of them to file order; filters that
    // were left out have no say.
    const bool numbered = std::all_of(placed.begin(), placed.end(), [&](std::size_t i) {
        return filters[i].number >= 1 && filters[i].number <= kBands;
    });
    std::vector<int> positions;
    for (std::size_t n = 0; n < placed.size(); ++n) {
        // Entry n belongs to placed[n]. Filters numbered 3 and 7 go to indices 2 and 6; without
        // numbers they would go to 0 and 1.
        positions.push_back(numbered ? filters[placed[n]].number - 1 : static_cast<int>(n));
    }
    return positions;
}

// The crossovers of `current` that the plan does not set stay as they are.
std::vector<Note> KeptCrossovers(const ImportPlan& plan, const OutputEq& current) {
    std::vector<Note> kept;
    // Unset both when the file has no section for this side and when its sections matched no code.
    if (!plan.highPass) {
        kept.push_back(Says(NoteCode::kHighPassStays, {static_cast<double>(current.highPass.code),
                                                       current.highPass.frequency}));
    }
    if (!plan.lowPass) {
        kept.push_back(Says(NoteCode::kLowPassStays, {static_cast<double>(current.lowPass.code),
                                                      current.lowPass.frequency}));
    }
    return kept;
}

}  // namespace

// Fills in the difference of each outcome and of the whole plan. The figures are overwritten, not
// accumulated, so it can run again with another number of points.
void MeasureFidelity(ImportPlan& plan, int points) {
    std::vector<double> centres;
    for (const BandOutcome& outcome : plan.bandFilters) {
        // Requested and applied centres both go to the table, since snapping can move a band and a
        // narrow peak could otherwise fall between two points.
        centres.push_back(outcome.requested.frequency);
        if (outcome.placed) centres.push_back(outcome.applied.frequency);
    }
    for (const CrossoverOutcome& outcome : plan.crossovers) {
        centres.push_back(outcome.sections.front().frequency);
        if (outcome.applied) centres.push_back(outcome.crossover.frequency);
    }
    const curves::ColumnTable table = FidelityTable(points, centres);
    const auto width = static_cast<std::size_t>(table.Width());
    std::vector<double> requested(width, 0.0), applied(width, 0.0), scratch(width, 0.0);
    std::vector<double> oneRequested(width), oneApplied(width);
    // Levels are in dB, so the filters of a cascade combine by addition.
    auto addTo = [](std::vector<double>& sum, const std::vector<double>& levels) {
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += levels[i];
    };
    auto clear = [](std::vector<double>& levels) { std::fill(levels.begin(), levels.end(), 0.0); };

    for (BandOutcome& outcome : plan.bandFilters) {
        clear(oneRequested);
        clear(oneApplied);
        AddRequestedLevels(outcome.requested, table, scratch, oneRequested);
        if (outcome.placed) AddBandLevels(outcome.applied, table, scratch, oneApplied);
        outcome.differenceDb = LargestDifference(oneRequested, oneApplied, table).db;
        // Only the requested side is summed here. The applied side comes from plan.bands below,
        // which also covers the default bands that no filter stands for.
        addTo(requested, oneRequested);
    }
    for (const Band& band : plan.bands) AddBandLevels(band, table, scratch, applied);
    for (CrossoverOutcome& outcome : plan.crossovers) {
        clear(oneRequested);
        clear(oneApplied);
        for (const RequestedFilter& section : outcome.sections) {
            AddRequestedLevels(section, table, scratch, oneRequested);
        }
        if (outcome.applied) {
            AddCrossoverLevels(outcome.crossover, outcome.highPass, table, scratch, oneApplied);
        }
        outcome.differenceDb = LargestDifference(oneRequested, oneApplied, table).db;
        // Sections without a matching code still count as requested while their applied curve
        // stays at zero, so the missing crossover shows in the overall figure.
        addTo(requested, oneRequested);
        addTo(applied, oneApplied);
    }
    plan.fidelity = LargestDifference(requested, applied, table);
}

ImportPlan PlanImport(const ParsedEq& eq, const ImportOptions& options) {
    ImportPlan plan;
    // Copied before the first early return, so a refused plan still reports the format and the
    // lines that were not used.
    plan.format = eq.format;
    plan.notApplied = eq.notApplied;
    plan.skipped = eq.skipped;
    if (eq.filters.empty()) {
        plan.error = Says(NoteCode::kNothingSwitchedOn);
        return plan;
    }
    std::vector<RequestedFilter> bandFilters, highPass, lowPass;
    for (const RequestedFilter& filter : eq.filters) {
        if (IsBandKind(filter.kind)) {
            bandFilters.push_back(filter);
        } else {
            (IsHighPassKind(filter.kind) ? highPass : lowPass).push_back(filter);
        }
    }

    std::vector<std::size_t> placed;
    std::vector<BandOutcome> leftOut;
    if (!ChooseBands(bandFilters, options.keepLargest, placed, leftOut, plan.error)) {
        plan.tooManyBandFilters = true;
        return plan;
    }
    const std::vector<int> positions = BandPositions(bandFilters, placed);
    std::array<bool, kBands> filled{};
    for (std::size_t n = 0; n < placed.size(); ++n) {
        const int band = positions[n];
        BandOutcome outcome = PlaceBand(bandFilters[placed[n]], band);
        plan.bands[static_cast<std::size_t>(band)] = outcome.applied;
        filled[static_cast<std::size_t>(band)] = true;
        plan.bandFilters.push_back(std::move(outcome));
    }
    for (BandOutcome& outcome : leftOut) plan.bandFilters.push_back(std::move(outcome));
    // Placed and left-out outcomes were appended as two groups; sorting by line merges them into
    // file order.
    std::stable_sort(plan.bandFilters.begin(), plan.bandFilters.end(),
                     [](const BandOutcome& a, const BandOutcome& b) {
                         return a.requested.line < b.requested.line;
                     });
    // An import replaces the whole set of bands: one that no filter fills goes to its default
    // instead of keeping its current setting, and is listed in defaultBands.
    for (int b = 0; b < kBands; ++b) {
        if (filled[static_cast<std::size_t>(b)]) continue;
        plan.bands[static_cast<std::size_t>(b)] = DefaultBand(b);
        plan.defaultBands.push_back(b);
    }

    for (const bool isHighPass : {true, false}) {
        std::vector<RequestedFilter>& sections = isHighPass ? highPass : lowPass;
        if (sections.empty()) continue;
        // Moving is fine because each side's list is used in one pass only. The empty check before
        // it is needed, as MatchCrossover reads the first section.
        CrossoverOutcome outcome = PlanCrossover(std::move(sections), isHighPass);
        if (outcome.applied) (isHighPass ? plan.highPass : plan.lowPass) = outcome.crossover;
        plan.crossovers.push_back(std::move(outcome));
    }
    // Has to follow the loop above, which decides the crossovers that the plan sets.
    if (options.current) plan.keptCrossovers = KeptCrossovers(plan, *options.current);

    MeasureFidelity(plan, options.fidelityPoints);
    plan.ok = true;
    return plan;
}

OutputEq ApplyPlan(const ImportPlan& plan, const OutputEq& current) {
    OutputEq eq = current;
    // A plan that was refused changes nothing: the group comes back as it was.
    if (!plan.ok) return eq;
    eq.bands = plan.bands;
    if (plan.highPass) eq.highPass = *plan.highPass;
    if (plan.lowPass) eq.lowPass = *plan.lowPass;
    return eq;
}

std::vector<std::pair<int, std::int32_t>> ImportSlotValues(const ImportPlan& plan, int group) {
    if (!plan.ok) return {};
    OutputEq eq;
    eq.bands = plan.bands;
    std::vector<std::pair<int, std::int32_t>> values = BandSlotValues(eq, group);
    for (const bool highPass : {true, false}) {
        const std::optional<Crossover>& crossover = highPass ? plan.highPass : plan.lowPass;
        // A side the plan does not set yields no values, so nothing is written over its present
        // crossover.
        if (!crossover) continue;
        for (const auto& value : CrossoverSlotValues(*crossover, highPass, group)) {
            values.push_back(value);
        }
    }
    return values;
}

}  // namespace qv::eq_exchange
