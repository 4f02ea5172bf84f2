/*
 * Turns a measurement into equaliser settings and writes them to the processor or a preset file.
 * The options are parsed and checked first, then the curves and the present output are read, the
 * fit runs on a worker thread, and its result goes to the CSV, the target and the report in that
 * order. Each step returns an exit status, and the first one that is not 0 ends the command. Bands
 * and crossovers travel as pairs of slot and value, so both targets, the JSON and the closing
 * count work from the same list.
 */
#include "cli/eq_fit_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/eq_device.h"
#include "cli/fit_progress.h"
#include "cli/preset_commands.h"
#include "cli/preset_values.h"
#include "cli/text_input.h"
#include "eq_exchange/crossover_match.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/output_eq.h"
#include "eq_fit/fit.h"
#include "eq_fit/fit_report.h"
#include "platform/os/interrupt.h"
#include "presets/file_io.h"
#include "presets/preset_file.h"

namespace qv {
namespace {

using nlohmann::ordered_json;
namespace eqx = eq_exchange;
namespace fit = eq_fit;

int Refuse(const std::string& name, const fit::FitNote& note, CliContext& context) {
    context.err << "qv418n-cli: " << name << (note.line > 0 ? ":" + std::to_string(note.line) : "")
                << ": " << fit::FitNoteText({0, note.code, note.numbers, note.word}, kEnglish)
                << "; nothing written\n";
    return kUsageError;
}

// A measurement or target curve: 4 when it cannot be opened, 2 when it cannot be read.
int ReadCurveFile(const std::string& file, fit::Curve& curve, CliContext& context) {
    std::string text;
    const int status = ReadTextInput(file, fit::kMaxCurveBytes, "a measurement", text, context);
    if (status != 0) return status;
    const fit::CurveRead read = fit::ReadCurve(text);
    // The name is only for the message; "-" would tell the user little.
    if (!read.ok) return Refuse(file == "-" ? "standard input" : file, read.error, context);
    curve = read.curve;
    return 0;
}

// The options in parsed form, filled by MakeRequest; nothing in it may be used unless that
// returned 0.
struct Request {
    fit::Target target;
    fit::FitOptions options;
};

// Every option checked before anything is read from the processor or written.
int MakeRequest(const EqFitOptions& options, Request& request, CliContext& context) {
    const std::optional<fit::FitRange> range = fit::ParseRange(options.range);
    if (!range) return Refuse("--range", {0, fit::FitCode::kBadRange, {}, options.range}, context);
    const std::optional<int> smoothing = fit::ParseSmoothing(options.smoothing);
    if (!smoothing) {
        return Refuse("--smoothing", {0, fit::FitCode::kBadSmoothing, {}, options.smoothing},
                      context);
    }
    const std::optional<fit::TargetWord> target = fit::ParseTarget(options.target);
    if (!target) {
        return Refuse("--target", {0, fit::FitCode::kBadTarget, {}, options.target}, context);
    }
    request.target = target->target;
    // Only a target given as a file has a name here; flat and tilt:X need no reading. The curve is
    // read now so that a bad one ends the command before the processor is contacted.
    if (!target->file.empty()) {
        const int status = ReadCurveFile(target->file, request.target.curve, context);
        if (status != 0) return status;
    }
    request.options.bands = options.bands;
    request.options.maxBoostDb = options.maxBoostDb;
    request.options.crossovers = options.crossovers;
    request.options.range = *range;
    request.options.smoothing = *smoothing;
    // Checked here too, so that a processor is not linked to for options that cannot be used.
    if (const std::optional<fit::FitNote> bad = fit::CheckFitOptions(request.options)) {
        // Every code but kBadBands is reported under --max-boost, so a further check in
        // CheckFitOptions needs its own option name here.
        return Refuse(bad->code == fit::FitCode::kBadBands ? "--bands" : "--max-boost", *bad,
                      context);
    }
    return 0;
}

// Lists the band slots first, then the high pass and the low pass. Without the crossovers flag
// their slots are left out altogether, so the target keeps its present crossovers and the reported
// slot count covers the bands alone.
std::vector<std::pair<int, std::int32_t>> FitSlots(const fit::FitResult& result, int group,
                                                   bool crossovers) {
    std::vector<std::pair<int, std::int32_t>> slots = eqx::BandSlotValues(result.eq, group);
    if (crossovers) {
        for (const bool highPass : {true, false}) {
            const eqx::Crossover& c = highPass ? result.eq.highPass : result.eq.lowPass;
            for (const auto& slot : eqx::CrossoverSlotValues(c, highPass, group)) {
                slots.push_back(slot);
            }
        }
    }
    return slots;
}

// Builds the whole table in memory and puts it in place in one step, so a failure does not leave
// half a table under that name. The three curves run parallel to the frequencies and must be at
// least as long. A row for 1000 Hz with -3.25, 0 and -0.5 dB reads "1000,-3.2500,0.0000,-0.5000".
int WriteCsv(const std::string& path, const fit::FitResult& result, CliContext& context) {
    std::string text = "frequency_hz,measurement_db,target_db,predicted_db\n";
    char line[128];
    const fit::FitInput& input = result.input;
    for (std::size_t i = 0; i < input.frequency.size(); ++i) {
        std::snprintf(line, sizeof line, "%.6g,%.4f,%.4f,%.4f\n", input.frequency[i],
                      input.measurement[i], input.target[i], result.predicted[i]);
        text += line;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!ReplaceFileAtomically(path, bytes)) {
        // Borrows the preset files' "cannot create" message and its number as the exit status, so
        // a CSV that cannot be written ends like a preset that cannot.
        return ReportPresetResult(PresetResult::kCannotCreate, path, context.err);
    }
    return 0;
}

ordered_json Figures(const fit::ErrorFigures& e) {
    return {{"rms_db", e.rms}, {"max_db", e.largest}, {"at_hz", e.atHz}};
}

ordered_json CrossoverJson(const eqx::Crossover& c) {
    return {{"code", c.code}, {"name", eqx::DescribeCrossover(c.code)}, {"fc", c.frequency}};
}

// A null `written`, as after a dry run, becomes false; otherwise the field holds the target's
// name. The slots are listed in both cases, so a dry run shows what would have been written.
ordered_json ResultJson(const fit::FitResult& result, int output,
                        const std::vector<std::pair<int, std::int32_t>>& slots,
                        const char* written) {
    ordered_json bands = ordered_json::array();
    // usedBands holds indexes from 0, while users count bands from 1: index 0 is printed as band
    // 1. Bands the fit did not use are missing here, although their slots may still be in the slot
    // list.
    for (int b : result.usedBands) {
        const eqx::Band& band = result.eq.bands[static_cast<std::size_t>(b)];
        bands.push_back({{"band", b + 1},
                         {"type", eqx::ShapeName(band.shape)},
                         {"fc", band.frequency},
                         {"gain_db", band.gainDb},
                         {"q", band.q}});
    }
    ordered_json notes = ordered_json::array();
    for (const fit::FitNote& note : result.input.notes) {
        notes.push_back(fit::FitNoteText(note, kEnglish));
    }
    ordered_json slotJson = ordered_json::object();
    // JSON object keys must be strings, hence the conversion; ordered_json keeps them in the order
    // of the list.
    for (const auto& [slot, value] : slots) slotJson[std::to_string(slot)] = value;
    return {{"output", output},
            {"range_hz", {result.input.range.low, result.input.range.high}},
            {"points", result.input.frequency.size()},
            {"align_db", result.input.alignDb},
            {"bands", bands},
            {"high_pass", CrossoverJson(result.eq.highPass)},
            {"low_pass", CrossoverJson(result.eq.lowPass)},
            {"error_before", Figures(result.errorBefore)},
            {"error_after", Figures(result.errorAfter)},
            {"notes", notes},
            {"slots", slotJson},
            {"written", written == nullptr ? ordered_json(false) : ordered_json(written)}};
}

}  // namespace

// Nothing is changed until the fit has finished and been accepted, so every earlier return leaves
// the CSV, the preset and the processor as they were.
int RunEqFit(const EqFitOptions& options, const DeviceOptions& device, CliContext& context) {
    Request request;
    int status = MakeRequest(options, request, context);
    if (status != 0) return status;
    fit::Curve measurement;
    status = ReadCurveFile(options.measurement, measurement, context);
    if (status != 0) return status;
    // Slot functions count output groups from 0: output 2 is group 1.
    const int group = options.output - 1;
    std::vector<std::int32_t> values;
    PresetFile data;
    // An empty preset name selects the processor, here and again when writing, so the values
    // fitted against and the values changed belong to the same target.
    status = options.preset.empty() ? ReadDeviceValues(device, context, values)
                                    : ReadPresetValues(options.preset, data, values, context);
    if (status != 0) return status;
    const eqx::OutputEq present = eqx::ReadOutputEq(values, group);

    // The worker thread fills this through the lambda's reference. It may be read only after
    // RunFitWithProgress returns, because that call waits for the thread to end.
    fit::FitResult result;
    const bool finished = RunFitWithProgress(
        [&](fit::FitControl& control) {
            result = fit::FitMeasurement(measurement, request.target, present, request.options,
                                         &control);
        },
        "Fitting", device.quiet, context);
    // The signal is looked at again because one may arrive after the last poll, too late to set
    // the cancel flag. Without this second look the command would go on to write.
    if (!finished || InterruptSignal() != 0) {
        context.err << "qv418n-cli: the fit was cancelled; nothing written\n";
        return InterruptedStatus();
    }
    const std::string name = options.measurement == "-" ? "standard input" : options.measurement;
    // A fit can also fail on curves that were read without error, and the reason is then reported
    // under the measurement's name.
    if (!result.ok) return Refuse(name, result.error, context);

    // The CSV comes before the slots, so when it fails the command ends with the preset or
    // processor untouched. If the slots fail afterwards, the CSV stays.
    if (!options.csv.empty()) {
        status = WriteCsv(options.csv, result, context);
        if (status != 0) return status;
    }
    const std::vector<std::pair<int, std::int32_t>> slots =
        FitSlots(result, group, options.crossovers);
    // Stays null in a dry run, which is how both kinds of output below learn that nothing was
    // written.
    const char* written = nullptr;
    if (!options.dryRun) {
        status = options.preset.empty() ? WriteDeviceValues(device, context, slots)
                                        : ChangePresetValues(options.preset, slots, context);
        if (status != 0) return status;
        written = options.preset.empty() ? "device" : "preset";
    }
    if (options.json) {
        context.out << ResultJson(result, options.output, slots, written).dump() << '\n';
        return 0;
    }
    context.out << fit::FormatFitReport(result, options.output);
    PrintWritten(context.out, slots.size(), options.output, options.preset, written);
    return 0;
}

// The callback runs during parsing, after this function has returned. It therefore shares
// ownership of the options, while `device` and `context` are held by reference and must outlive
// the app.
void AddEqFitCommand(CLI::App& eq, const DeviceOptions& device, CliContext& context,
                     std::function<bool(const std::string& preset)> oneTarget) {
    auto options = std::make_shared<EqFitOptions>();
    CLI::App* command = eq.add_subcommand(
        "fit", "Fit one output's equaliser to a measurement on the processor's own ladders");
    command
        ->add_option("MEASUREMENT", options->measurement,
                     "Measurement: text export (frequency, dB[, phase]) or CSV with a header; "
                     "- for standard input")
        ->required();
    // This check keeps the group index at 0 or 1. The limits on bands and boost are not checked by
    // the parser but in MakeRequest, which gives its own messages.
    command->add_option("--output", options->output, "Output group: 1 or 2")
        ->required()
        ->check(CLI::Range(1, 2));
    command
        ->add_option("--target", options->target,
                     "flat, tilt:X (dB per octave) or a target curve file")
        ->capture_default_str();
    command->add_option("--bands", options->bands, "Bands the fit may use: 1..15")
        ->capture_default_str();
    command->add_option("--range", options->range, "Fit range LO-HI in Hz (k for kHz)")
        ->capture_default_str();
    command->add_option("--max-boost", options->maxBoostDb, "Highest boost in dB: 0..12")
        ->capture_default_str();
    command->add_option("--smoothing", options->smoothing, "1/N octave, or none")
        ->capture_default_str();
    command->add_flag("--crossovers", options->crossovers,
                      "Let the fit choose the crossovers' codes and frequencies too");
    command->add_option("--preset", options->preset,
                        "Preset file to change (default: the processor on --link)");
    command->add_flag("--dry-run", options->dryRun, "Print the fit only; write nothing");
    command->add_flag("--json", options->json, "Print the fit as one JSON object");
    command->add_option("--csv", options->csv,
                        "Write measurement, target and predicted result per frequency");
    command->callback([options, &device, &context, oneTarget] {
        // A refused combination ends here, and the status stays as `oneTarget` left it.
        if (!oneTarget(options->preset)) return;
        context.status = RunEqFit(*options, device, context);
    });
}

}  // namespace qv
