// Arbitrary bytes as a tuning text: reading never crashes; whatever is read is applied all or
// nothing; the values applied, written as a tuning text again, read and apply back to the same
// values (all but the processor's two mode slots), and compare equal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "params/slot_map.h"
#include "tuning/tuning_diff.h"
#include "tuning/tuning_text.h"

namespace {

namespace tn = qv::tuning;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tn::TuningTextRead read =
        tn::ReadTuningText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok) {
        Check(!read.problems.empty() && read.assignments.empty());
        return 0;
    }
    const tn::TuningValues base{};
    for (const bool snap : {false, true}) {
        const tn::EditResult applied = tn::ApplyAssignments(read.assignments, base, {.snap = snap});
        if (!applied.ok) {
            Check(!applied.problems.empty() && applied.values == base);
            continue;
        }
        const tn::TuningTextRead again =
            tn::ReadTuningText(tn::WriteTuningText(applied.values, {}));
        Check(again.ok);
        const tn::EditResult back = tn::ApplyAssignments(again.assignments, base);
        Check(back.ok);
        tn::TuningValues expected = applied.values;
        expected[qv::kSlotCurrentMode] = 0;
        expected[qv::kSlotModeCommand] = 0;
        Check(back.values == expected);
        Check(tn::DiffTunings({applied.values, {}}, {back.values, {}}).size() <= 2);
    }
    return 0;
}
