/*
 * Finds the crossover code whose section Qs come closest to those a file asks for. Requested
 * sections and table codes are both brought to one form, an ascending list of Qs plus a flag for a
 * left-over first-order section, and only shapes with equal flags and list lengths are compared.
 * The search walks the slopes and types of one side and keeps the smallest deviation; when nothing
 * matches, the result carries a note with the reason.
 */
#include "eq_exchange/crossover_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/crossover_sections.h"
#include "eq_exchange/note_text.h"
#include "params/crossover_code.h"
#include "text/text_table.h"

namespace qv::eq_exchange {
namespace {

constexpr double kPairedFirstOrderQ = 0.5;
constexpr int kSixDbSlope = 0;

CrossoverShape Reduced(int firstOrderCount, std::vector<double> q) {
    // Three first-order sections become one Q of 0.5 and a set flag: the loop runs once and leaves
    // a count of 1.
    for (; firstOrderCount >= 2; firstOrderCount -= 2) q.push_back(kPairedFirstOrderQ);
    std::sort(q.begin(), q.end());
    return {std::move(q), firstOrderCount == 1};
}

CrossoverShape ShapeOfSections(std::span<const RequestedFilter> sections) {
    int firstOrder = 0;
    std::vector<double> q;
    for (const RequestedFilter& section : sections) {
        if (IsFirstOrder(section.kind)) {
            ++firstOrder;
        } else {
            q.push_back(section.q);
        }
    }
    return Reduced(firstOrder, std::move(q));
}

// The largest relative Q difference of paired sections (pairing in ascending order keeps it
// smallest); a negative value when the shapes differ in kind or count.
double Deviation(const CrossoverShape& wanted, const CrossoverShape& code) {
    if (wanted.firstOrder != code.firstOrder || wanted.q.size() != code.q.size()) return -1;
    double worst = 0;
    for (std::size_t i = 0; i < wanted.q.size(); ++i) {
        // Index i pairs the right sections only because Reduced sorted both lists. A wanted 0.71
        // against a code's 0.70711 gives about 0.004.
        worst = std::max(worst, std::fabs(wanted.q[i] / code.q[i] - 1.0));
    }
    return worst;
}

// Why sections of that shape are no crossover of the processor.
Note NoSuchCrossover(const CrossoverShape& shape, bool highPass) {
    Note note{0, highPass ? NoteCode::kNoSuchHighPass : NoteCode::kNoSuchLowPass, {}, {}};
    // The first number is the first-order flag; the Qs follow in ascending order.
    note.numbers.push_back(shape.firstOrder ? 1 : 0);
    note.numbers.insert(note.numbers.end(), shape.q.begin(), shape.q.end());
    return note;
}

}  // namespace

CrossoverShape ShapeOfCode(int code) {
    const auto stages = curves::CrossoverStages(code);
    if (!stages) return {};
    int firstOrder = 0;
    std::vector<double> q;
    for (const curves::CrossoverStage& stage : *stages) {
        const bool second =
            stage.kind == curves::SectionKind::HP2 || stage.kind == curves::SectionKind::LP2;
        if (!second) firstOrder += stage.count;
        // p is Q squared, so its root compares directly with a file's Q; a stage with count 2
        // gives two equal entries.
        for (int i = 0; second && i < stage.count; ++i) q.push_back(std::sqrt(stage.p));
    }
    return Reduced(firstOrder, std::move(q));
}

CrossoverMatch MatchCrossover(std::span<const RequestedFilter> sections, bool highPass) {
    CrossoverMatch match;
    match.frequency = sections.front().frequency;
    for (const RequestedFilter& section : sections) {
        // Each corner is measured against the first section's: after 80 Hz, 80.5 passes (0.6 %)
        // and 81 fails (1.25 %).
        if (std::fabs(section.frequency / match.frequency - 1.0) > kCornerTolerance) {
            match.reason = {0, NoteCode::kCornersDiffer, {match.frequency, section.frequency}, {}};
            return match;
        }
    }
    const CrossoverShape wanted = ShapeOfSections(sections);
    double best = kSectionQTolerance;
    for (int slope = 0; slope < kCrossoverSlopeOff; ++slope) {
        for (int type = 0; type < kCrossoverTypeCount; ++type) {
            const int code = *EncodeCrossover({type, slope}, !highPass);
            const double deviation = Deviation(wanted, ShapeOfCode(code));
            // A deviation equal to the tolerance still counts as a first match; after that an
            // equal one loses, so the earliest slope and type win ties.
            if (deviation < 0 || deviation > best || (match.matched && deviation == best)) {
                continue;
            }
            match.matched = true;
            match.code = code;
            match.deviation = best = deviation;
            if (slope == kSixDbSlope) break;  // the other two types are the same filter
        }
    }
    if (!match.matched) {
        match.reason = NoSuchCrossover(wanted, highPass);
    }
    return match;
}

std::string DescribeCrossover(int code) {
    return CrossoverName(code, kEnglish);
}

}  // namespace qv::eq_exchange
