// Arbitrary bytes as an EQ text file: reading never crashes; whatever is read maps onto an
// output group with every value on the processor's ladders and a finite fidelity figure; and the
// applied output written as text in either format reads back to the same bands and crossovers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dsp/filter_curves.h"
#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/eq_text_writer.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/snapping.h"

namespace {

namespace eqx = qv::eq_exchange;

// Fewer points than the product's: the figure's computation is the same, the fuzzer faster.
constexpr int kPoints = 64;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool OnLadders(const eqx::Band& band) {
    return band.shape >= 5 && band.shape <= 7 &&
           eqx::SnapFrequency(band.frequency).value == band.frequency &&
           eqx::SnapQ(band.q).value == band.q && eqx::SnapGain(band.gainDb).value == band.gainDb;
}

// A crossover the text carries: one the processor runs (an "off" one is not written).
bool Written(const std::optional<eqx::Crossover>& crossover) {
    return crossover && !qv::curves::CrossoverIsFlat(crossover->code, crossover->frequency);
}

void CheckRoundTrip(const eqx::ImportPlan& plan, eqx::TextFormat format) {
    const eqx::OutputEq applied = eqx::ApplyPlan(plan, eqx::OutputEq{});
    eqx::WriteOptions options;
    options.format = format;
    const eqx::ReadResult read = eqx::ReadEqText(eqx::WriteEqText(applied, options).text);
    Check(read.ok);
    const eqx::ImportPlan again = eqx::PlanImport(read.eq, {.fidelityPoints = kPoints});
    if (!again.ok) {
        // Only a text without a single filter switched on is refused.
        Check(read.eq.filters.empty());
        return;
    }
    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        if (plan.bands[b].gainDb != 0) Check(again.bands[b] == plan.bands[b]);
    }
    if (Written(plan.highPass)) Check(again.highPass == plan.highPass);
    if (Written(plan.lowPass)) Check(again.lowPass == plan.lowPass);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eqx::ReadResult read =
        eqx::ReadEqText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok) {
        for (int language = 0; language < qv::kLanguageCount; ++language) {
            Check(!eqx::NoteText(read.error, language).empty());
        }
        Check(read.error.line >= 0);
        return 0;
    }
    const eqx::ImportPlan plan =
        eqx::PlanImport(read.eq, {.keepLargest = true, .fidelityPoints = kPoints});
    for (int language = 0; language < qv::kLanguageCount; ++language) {
        (void)eqx::FormatImportReport(plan, 1, language);
    }
    if (!plan.ok) return 0;
    Check(std::isfinite(plan.fidelity.db));
    for (const eqx::Band& band : plan.bands) Check(OnLadders(band));
    Check(eqx::ImportSlotValues(plan, 1).size() >= 60);
    CheckRoundTrip(plan, eqx::TextFormat::kParametric);
    CheckRoundTrip(plan, eqx::TextFormat::kMeasurement);
    return 0;
}
