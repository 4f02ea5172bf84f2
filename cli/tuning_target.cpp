/*
 * Lets a command treat a preset file and the processor alike: read the slot values, let a callback
 * edit a copy, write back the result. Both kinds of target pass through ToTuningValues, so
 * callbacks see one fixed-size array. The helpers beside them name the target in messages, refuse
 * a command line that names two, and print notes.
 */
#include "cli/tuning_target.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/eq_device.h"
#include "cli/preset_values.h"
#include "tuning/tuning_edit.h"

namespace qv {

std::string TuningTarget::Label() const {
    return IsProcessor() ? "the processor on " + device.link : AddPresetExtension(preset);
}

bool RefuseTwoTargets(const CLI::App& app, const std::string& preset, CliContext& context) {
    // A --link left at its default has a count of 0 and is no conflict with --preset.
    const CLI::Option* link = app.get_option_no_throw("--link");
    if (preset.empty() || link == nullptr || link->count() == 0) return false;
    context.err << "qv418n-cli: give either --preset or --link, not both\n";
    context.status = kUsageError;
    return true;
}

void PrintEditNotes(const std::vector<tuning::EditNote>& notes, const std::string& source,
                    std::ostream& err) {
    for (const tuning::EditNote& note : notes) {
        err << "qv418n-cli: ";
        if (!source.empty()) {
            err << source << (note.line > 0 ? ":" + std::to_string(note.line) : "") << ": ";
        }
        err << note.text << '\n';
    }
}

tuning::TuningValues ToTuningValues(const std::vector<std::int32_t>& values) {
    tuning::TuningValues tuning{};
    // Copies the shorter of the two lengths: slots without a value stay 0 and extra values are
    // dropped.
    std::copy_n(values.begin(), std::min(values.size(), tuning.size()), tuning.begin());
    return tuning;
}

int ReadTarget(const TuningTarget& target, tuning::TuningValues& values, CliContext& context) {
    std::vector<std::int32_t> read;
    PresetFile data;
    const int status = target.IsProcessor() ? ReadDeviceValues(target.device, context, read)
                                            : ReadPresetValues(target.preset, data, read, context);
    if (status == 0) values = ToTuningValues(read);
    return status;
}

int ChangeTarget(const TuningTarget& target, const TuningChange& change, CliContext& context) {
    if (target.IsProcessor()) {
        const WritePlan plan = [&](const std::vector<std::int32_t>& values,
                                   std::vector<std::pair<int, std::int32_t>>& writes) {
            const tuning::TuningValues before = ToTuningValues(values);
            // Starts as a copy, so a slot the callback leaves alone does not count as changed.
            tuning::TuningValues after = before;
            const int status = change(before, after);
            if (status == 0) writes = tuning::ChangedSlots(before, after);
            return status;
        };
        return PlanAndWrite(target.device, plan, context);
    }
    PresetFile data;
    std::vector<std::int32_t> values;
    int status = ReadPresetValues(target.preset, data, values, context);
    if (status != 0) return status;
    const tuning::TuningValues before = ToTuningValues(values);
    tuning::TuningValues after = before;
    status = change(before, after);
    // An unchanged tuning returns 0 here without the file being written.
    if (status != 0 || after == before) return status;
    // The full set goes back to a preset, where the processor gets a list of changed slots.
    values.assign(after.begin(), after.end());
    return WritePresetValues(target.preset, data, values, context);
}

}  // namespace qv
