/*
 * Moves one output's equaliser between EQ text and a preset file or the processor. Export reads
 * the slot values from either place, turns one output group into text and writes it out. Import
 * goes the other way: text is parsed, planned into bands and crossovers, optionally refitted,
 * turned into slot values, written, and reported as text or JSON. Failures in reading, planning or
 * refitting end the import before the write step, so the target is left alone. Outputs count from
 * 1 for the user and groups from 0 inside.
 */
#include "cli/eq_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <istream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/eq_device.h"
#include "cli/eq_fit_command.h"
#include "cli/fit_progress.h"
#include "cli/preset_commands.h"
#include "cli/preset_values.h"
#include "cli/text_input.h"
#include "eq_exchange/crossover_match.h"
#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/eq_text_writer.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/output_eq.h"
#include "eq_fit/refit.h"
#include "platform/os/interrupt.h"
#include "presets/preset_file.h"

namespace qv {
namespace {

using nlohmann::ordered_json;
namespace eqx = eq_exchange;

using Values = std::vector<std::int32_t>;

// A filter as the file asked for it. Fields that have no meaning for its kind are left out rather
// than written as 0: no gain_db outside the band kinds, no q for first-order filters.
ordered_json RequestedJson(const eqx::RequestedFilter& filter) {
    ordered_json json{{"type", filter.type}, {"fc", filter.frequency}};
    if (eqx::IsBandKind(filter.kind)) json["gain_db"] = filter.gainDb;
    if (!eqx::IsFirstOrder(filter.kind)) json["q"] = filter.q;
    return json;
}

// For notes about the file as a whole, where the line number is the reader's way back to the text.
// Notes hanging on a filter go through SentencesJson, since the filter's own entry already gives
// the line.
ordered_json NotesJson(const std::vector<eqx::Note>& notes) {
    ordered_json json = ordered_json::array();
    for (const eqx::Note& note : notes) {
        json.push_back({{"line", note.line}, {"text", eqx::EnglishNote(note)}});
    }
    return json;
}

// The notes of one filter: their sentences only.
ordered_json SentencesJson(const std::vector<eqx::Note>& notes) {
    ordered_json json = ordered_json::array();
    for (const eqx::Note& note : notes) json.push_back(eqx::EnglishNote(note));
    return json;
}

// Builds the --json report of an import. `written` is null when nothing was written, otherwise the
// kind of target; `output` is the user's number and `group` the matching index from 0, and the
// caller must keep the two in step.
ordered_json PlanJson(const eqx::ImportPlan& plan, int output, int group, const char* written) {
    ordered_json filters = ordered_json::array();
    for (const eqx::BandOutcome& band : plan.bandFilters) {
        // Stays JSON null for a filter that found no band, so the key is present either way and
        // the notes can tell why.
        ordered_json applied = nullptr;
        if (band.placed) {
            // Bands are indexed from 0 in the plan and shown from 1: index 0 is printed as band 1.
            applied = {{"band", band.band + 1},
                       {"type", eqx::ShapeName(band.applied.shape)},
                       {"fc", band.applied.frequency},
                       {"gain_db", band.applied.gainDb},
                       {"q", band.applied.q}};
        }
        filters.push_back({{"line", band.requested.line},
                           {"requested", RequestedJson(band.requested)},
                           {"applied", applied},
                           {"max_diff_db", band.differenceDb},
                           {"notes", SentencesJson(band.notes)}});
    }
    ordered_json crossovers = ordered_json::array();
    for (const eqx::CrossoverOutcome& crossover : plan.crossovers) {
        ordered_json sections = ordered_json::array();
        for (const eqx::RequestedFilter& section : crossover.sections) {
            // One crossover can come from several filters of the file, so each section carries its
            // own line number.
            ordered_json json = RequestedJson(section);
            json["line"] = section.line;
            sections.push_back(json);
        }
        // As with the bands, null marks a crossover that was not applied, while its sections and
        // notes are still listed.
        ordered_json applied = nullptr;
        if (crossover.applied) {
            applied = {{"code", crossover.crossover.code},
                       {"name", eqx::DescribeCrossover(crossover.crossover.code)},
                       {"fc", crossover.crossover.frequency}};
        }
        crossovers.push_back({{"filter", crossover.highPass ? "high-pass" : "low-pass"},
                              {"sections", sections},
                              {"applied", applied},
                              {"max_diff_db", crossover.differenceDb},
                              {"notes", SentencesJson(crossover.notes)}});
    }
    // Renumbered from 1 like the bands above: indexes 0 and 4 become 1 and 5.
    std::vector<int> defaults;
    for (int band : plan.defaultBands) defaults.push_back(band + 1);
    ordered_json slots = ordered_json::object();
    // Worked out by the same call RunEqImport uses for writing, so the report lists the values
    // that go to the target, or would go there in a dry run. Slot numbers become strings because
    // JSON keys must be.
    for (const auto& [slot, value] : eqx::ImportSlotValues(plan, group)) {
        slots[std::to_string(slot)] = value;
    }
    // "written" has two types: false when nothing was written, or the string "preset" or "device".
    // The conditional needs ordered_json on both sides to have one common type.
    return {{"format", plan.format == eqx::TextFormat::kMeasurement ? "measurement" : "peq"},
            {"output", output},
            {"filters", filters},
            {"crossovers", crossovers},
            {"default_bands", defaults},
            {"not_applied", NotesJson(plan.notApplied)},
            {"skipped", NotesJson(plan.skipped)},
            {"max_diff_db", plan.fidelity.db},
            {"max_diff_at_hz", plan.fidelity.atHz},
            {"slots", slots},
            {"written", written == nullptr ? ordered_json(false) : ordered_json(written)}};
}

}  // namespace

// Reads the preset when one is named, else the processor, and ends with the reader's status if
// that fails, before an output file is touched.
int RunEqExport(const EqExportOptions& options, const DeviceOptions& device, CliContext& context) {
    Values values;
    PresetFile data;
    const int status = options.preset.empty()
                           ? ReadDeviceValues(device, context, values)
                           : ReadPresetValues(options.preset, data, values, context);
    if (status != 0) return status;
    // Output 1 is group 0 and output 2 is group 1; the parser lets just these two through.
    const int group = options.output - 1;
    eqx::WriteOptions write;
    // Anything but "measurement" falls back to parametric text. The command line admits just the
    // two names, so a caller filling the options directly has to spell them the same way.
    write.format = options.format == "measurement" ? eqx::TextFormat::kMeasurement
                                                   : eqx::TextFormat::kParametric;
    write.zeroBandsAsOff = options.zeroBandsAsOff;
    write.title = "output " + std::to_string(options.output) + " of " +
                  (options.preset.empty() ? "the processor" : AddPresetExtension(options.preset));
    write.date = NowText();
    const eqx::WrittenEq written = eqx::WriteEqText(eqx::ReadOutputEq(values, group), write);
    // Notes go to the error stream, so EQ text sent to standard output can be piped without them
    // mixed in.
    for (const eqx::Note& note : written.notes) {
        context.err << "qv418n-cli: note: " << eqx::EnglishNote(note) << '\n';
    }
    return WriteTextOutput(options.outFile, written.text, context);
}

// Returns 0 once the report is printed, kUsageError for text that cannot be read as EQ or planned,
// the interrupted status for a cancelled refit, or the status of the step that failed. When a
// write fails, no report is printed.
int RunEqImport(const EqImportOptions& options, const DeviceOptions& device, CliContext& context) {
    std::string text;
    int status = ReadTextInput(options.file, eqx::kMaxTextBytes, "an EQ file", text, context);
    if (status != 0) return status;
    const eqx::ReadResult read = eqx::ReadEqText(text);
    // "-" means standard input, which gets a readable name for the messages.
    const std::string name = options.file == "-" ? "standard input" : options.file;
    if (!read.ok) {
        context.err << "qv418n-cli: " << name
                    << (read.error.line > 0 ? ":" + std::to_string(read.error.line) : "") << ": "
                    << eqx::EnglishNote(read.error) << "; nothing written\n";
        return kUsageError;
    }
    // Not const, because a refit changes the plan in place.
    eqx::ImportPlan plan = eqx::PlanImport(read.eq, {.keepLargest = options.keepLargest});
    if (!plan.ok) {
        context.err << "qv418n-cli: " << name << ": " << eqx::EnglishNote(plan.error);
        // The hint is shown just for the failure that --keep-largest can cure.
        if (plan.tooManyBandFilters) {
            context.err << " (--keep-largest keeps the 15 with the largest |gain|)";
        }
        context.err << "; nothing written\n";
        return kUsageError;
    }
    if (options.refit) {
        const bool finished = RunFitWithProgress(
            [&plan](eq_fit::FitControl& control) { eq_fit::RefitPlan(plan, &control); },
            "Refitting", device.quiet, context);
        // An interrupt counts even when the fit reports that it finished, so the plan is dropped
        // in both cases and the write below is not reached.
        if (!finished || InterruptSignal() != 0) {
            context.err << "qv418n-cli: the refit was cancelled; nothing written\n";
            return InterruptedStatus();
        }
    }
    const int group = options.output - 1;
    // Taken after the refit, which may have changed the bands; computed earlier, the slots would
    // hold the plan from before it.
    const std::vector<std::pair<int, std::int32_t>> slots = eqx::ImportSlotValues(plan, group);
    // Stays null in a dry run, which is how both report forms learn that nothing was written.
    const char* written = nullptr;
    // A named preset is changed and the processor left alone; without one the values go to the
    // processor. A dry run takes neither branch, so it needs no link.
    if (!options.dryRun && !options.preset.empty()) {
        status = ChangePresetValues(options.preset, slots, context);
        if (status != 0) return status;
        written = "preset";
    } else if (!options.dryRun) {
        status = WriteDeviceValues(device, context, slots);
        if (status != 0) return status;
        written = "device";
    }
    // Returns before the text report, so standard output gets the single JSON object and nothing
    // after it from here.
    if (options.json) {
        context.out << PlanJson(plan, options.output, group, written).dump() << '\n';
        return 0;
    }
    context.out << eqx::FormatImportReport(plan, options.output);
    PrintWritten(context.out, slots.size(), options.output, options.preset, written);
    return 0;
}

// Expects --link to be registered on `app` already, since the option is looked up once, here. The
// callbacks keep references to `device` and `context`, so both must outlive the parsing; `device`
// is read when a callback runs, after the global options have been filled in.
void AddEqCommands(CLI::App& app, const DeviceOptions& device, CliContext& context) {
    CLI::App* eq = app.add_subcommand(
        "eq",
        "Export and import one output's equaliser as EQ text (parametric EQ text or a "
        "measurement program's filter file), or fit it to a measurement.");
    // Exactly one subcommand has to follow, so a bare "eq" is a parse error.
    eq->require_subcommand(1);
    // A preset and a link are two places; naming both is a mistake.
    const CLI::Option* link = app.get_option_no_throw("--link");
    // Counts how often --link was given rather than looking at its value, because the value has a
    // default: --preset alone passes, --preset with --link is refused. On refusal the status is
    // already set, so callers just return. Without a --link option there is nothing to clash with.
    auto oneTarget = [link, &context](const std::string& preset) {
        if (preset.empty() || link == nullptr || link->count() == 0) return true;
        context.err << "qv418n-cli: give either --preset or --link, not both\n";
        context.status = kUsageError;
        return false;
    };

    // Shared with the callback, which runs after this function has returned; a plain local would
    // be gone by then.
    auto exportOptions = std::make_shared<EqExportOptions>();
    CLI::App* exportCommand = eq->add_subcommand(
        "export", "Write one output's bands and crossovers as EQ text (standard output or -o)");
    exportCommand->add_option("--output", exportOptions->output, "Output group: 1 or 2")
        ->required()
        ->check(CLI::Range(1, 2));
    exportCommand->add_option("--format", exportOptions->format, "peq or measurement")
        ->capture_default_str()
        ->check(CLI::IsMember({"peq", "measurement"}));
    exportCommand->add_option("--preset", exportOptions->preset,
                              "Preset file to read (default: the processor on --link)");
    exportCommand->add_option("-o", exportOptions->outFile,
                              "File to write (default: standard output)");
    exportCommand->add_flag("--zero-as-off", exportOptions->zeroBandsAsOff,
                            "Write 0 dB bands as OFF lines rather than leaving them out");
    exportCommand->callback([exportOptions, &device, &context, oneTarget] {
        if (!oneTarget(exportOptions->preset)) return;
        context.status = RunEqExport(*exportOptions, device, context);
    });

    auto importOptions = std::make_shared<EqImportOptions>();
    CLI::App* importCommand =
        eq->add_subcommand("import", "Apply an EQ text file to one output, with a fidelity report");
    importCommand->add_option("FILE", importOptions->file, "EQ text file; - for standard input")
        ->required();
    importCommand->add_option("--output", importOptions->output, "Output group: 1 or 2")
        ->required()
        ->check(CLI::Range(1, 2));
    importCommand->add_option("--preset", importOptions->preset,
                              "Preset file to change (default: the processor on --link)");
    importCommand->add_flag("--dry-run", importOptions->dryRun,
                            "Print the fidelity report only; write nothing");
    importCommand->add_flag("--json", importOptions->json, "Print the report as one JSON object");
    importCommand->add_flag("--keep-largest", importOptions->keepLargest,
                            "With more than 15 band filters, keep the 15 with the largest |gain|");
    importCommand->add_flag("--refit", importOptions->refit,
                            "Refit the bands jointly on the processor's ladders against the "
                            "response the file asks for, rather than snapping filter by filter");
    // oneTarget is copied into the callback and asked first, so naming both places ends the
    // command before the EQ file is opened.
    importCommand->callback([importOptions, &device, &context, oneTarget] {
        if (!oneTarget(importOptions->preset)) return;
        context.status = RunEqImport(*importOptions, device, context);
    });

    // Handed the same oneTarget, so the fit subcommand can apply the rule used by export and
    // import.
    AddEqFitCommand(*eq, device, context, oneTarget);
}

}  // namespace qv
