/*
 * Exports, applies and compares whole tunings, and registers the subcommands that do so. Once the
 * command line is accepted, a subcommand's callback calls its Run function and leaves the exit
 * status in the context. Apply parses and checks its text first, then edits the target's values
 * inside a callback and reports the differences after the write. Diff loads both operands, turns
 * them into comparable sides with MakeSides and hands them to DiffTunings, which apply also uses
 * for its report. Work stops at the first non-zero status, which becomes the exit status except
 * where diff remaps it.
 */
#include "cli/tuning_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/eq_device.h"
#include "cli/preset_commands.h"
#include "cli/preset_values.h"
#include "cli/text_input.h"
#include "cli/tuning_target.h"
#include "tuning/tuning_diff.h"
#include "tuning/tuning_text.h"

namespace qv {
namespace {

using nlohmann::ordered_json;
using tuning::TuningValues;

std::string InputName(const std::string& file) {
    return file == "-" ? "standard input" : file;
}

// The lines of a tuning text, or 2 with every line that cannot be read named.
int ReadAssignments(const std::string& text, const std::string& source,
                    std::vector<tuning::Assignment>& assignments, CliContext& context) {
    tuning::TuningTextRead read = tuning::ReadTuningText(text);
    if (!read.ok) {
        PrintEditNotes(read.problems, source, context.err);
        return kUsageError;
    }
    // Set only on success; a failed read leaves the caller's list as it was.
    assignments = std::move(read.assignments);
    return 0;
}

void PrintChanges(const std::vector<tuning::Difference>& changes, std::ostream& out) {
    for (const tuning::Difference& d : changes)
        out << d.name << ": " << d.a << " -> " << d.b << '\n';
}

// A count of 1 gives "1 setting"; 0 and 2 take the plural.
std::string Settings(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " setting" : " settings");
}

// ---- diff ---------------------------------------------------------------------------------

// One side of a comparison as read: all values (a processor, a preset) or the lines of a text.
struct Operand {
    std::string label;
    // All 0 for a text, whose side MakeSides builds from `lines` instead.
    TuningValues values{};
    bool isText = false;
    std::vector<tuning::Assignment> lines;
};

// Reads a file that may be either kind. The size limit of a tuning text applies to both, because
// the bytes are read before the kind is known.
int LoadFile(const std::string& word, Operand& operand, CliContext& context) {
    std::string text;
    int status = ReadTextInput(word, tuning::kMaxTuningTextBytes, "a tuning", text, context);
    if (status != 0) return status;
    // A preset file whatever its name, when it reads as one.
    PresetFile data;
    // A view into `text`, not a copy, so `text` must stay unchanged while it is used.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    // Standard input is never tried as a preset, so "-" has to supply a tuning text. For a file,
    // any result but kOk falls through to the text reader, whose messages then name the lines it
    // could not take.
    if (word != "-" && data.ReadPresetBytes(bytes) == PresetResult::kOk) {
        operand.values = ToTuningValues(PresetValuesOf(data));
        return 0;
    }
    operand.isText = true;
    return ReadAssignments(text, operand.label, operand.lines, context);
}

int LoadOperand(const std::string& word, const DeviceOptions& device, Operand& operand,
                CliContext& context) {
    operand.label = InputName(word);
    // Exactly this word means the processor; a file of that name can still be given as ./device.
    if (word == "device") {
        operand.label = "the processor on " + device.link;
        std::vector<std::int32_t> values;
        const int status = ReadDeviceValues(device, context, values);
        if (status == 0) operand.values = ToTuningValues(values);
        return status;
    }
    // A word with the extension must read as a preset: a failure is returned as it is and the text
    // reader is not tried, unlike the test by content in LoadFile.
    if (word.find(kPresetExtension) != std::string::npos) {
        PresetFile data;
        std::vector<std::int32_t> values;
        const int status = ReadPresetValues(word, data, values, context);
        if (status == 0) operand.values = ToTuningValues(values);
        return status;
    }
    return LoadFile(word, operand, context);
}

// A text's side: its lines applied onto `base` (the other side's values, or nothing when both
// are texts, and then it states only what it names). 2 when its lines cannot be taken.
int TextSide(const Operand& text, const TuningValues& base, bool statesAll,
             tuning::TuningSide& side, CliContext& context) {
    const tuning::EditResult result = tuning::ApplyAssignments(text.lines, base);
    if (!result.ok) {
        PrintEditNotes(result.problems, text.label, context.err);
        return kUsageError;
    }
    side.values = result.values;
    // A side whose `stated` keeps its default speaks for every setting; otherwise only the
    // assigned ones are marked.
    if (!statesAll) side.stated = result.assigned;
    return 0;
}

// Makes the two operands comparable. Against a full tuning, a text takes the other side's values
// for whatever it leaves out, so those settings cannot differ: a preset holding 5 and 7, compared
// with a text that sets the first to 6, meets 6 and 7, one difference. Two texts both start from
// zeros, and `stated` keeps those filler zeros from passing for values the text named.
int MakeSides(const Operand& a, const Operand& b, tuning::TuningSide& sideA,
              tuning::TuningSide& sideB, CliContext& context) {
    // Already final for a preset or the processor; TextSide overwrites the values of a text.
    sideA.values = a.values;
    sideB.values = b.values;
    const bool bothText = a.isText && b.isText;
    if (a.isText) {
        const int status =
            TextSide(a, bothText ? TuningValues{} : b.values, !bothText, sideA, context);
        if (status != 0) return status;
    }
    // The base comes from the operand `a`, not from sideA, so the result does not depend on which
    // side is made first.
    if (b.isText) {
        return TextSide(b, bothText ? TuningValues{} : a.values, !bothText, sideB, context);
    }
    return 0;
}

void PrintDiff(const std::vector<tuning::Difference>& differences, const Operand& a,
               const Operand& b, bool equal, bool json, std::ostream& out) {
    if (!json) {
        for (const tuning::Difference& d : differences) {
            if (d.counted) {
                out << d.name << ": " << d.a << " -> " << d.b << '\n';
            } else {
                // Such a difference does not affect `equal`, so diff can print these lines and
                // still exit with 0.
                out << "# " << d.name << ": " << d.a << " -> " << d.b
                    << "  (not part of the tuning)\n";
            }
        }
        return;
    }
    // ordered_json keeps keys in insertion order, so each entry prints as name, a, b. Both lists
    // are created as arrays so that an empty one prints as [] and not as null.
    ordered_json counted = ordered_json::array();
    ordered_json other = ordered_json::array();
    for (const tuning::Difference& d : differences) {
        (d.counted ? counted : other).push_back({{"name", d.name}, {"a", d.a}, {"b", d.b}});
    }
    out << ordered_json{{"a", a.label},
                        {"b", b.label},
                        {"equal", equal},
                        {"differences", counted},
                        {"not_counted", other}}
               .dump()
        << '\n';
}

}  // namespace

int RunExport(const ExportOptions& options, const DeviceOptions& device, CliContext& context) {
    const TuningTarget target{options.preset, device};
    TuningValues values{};
    const int status = ReadTarget(target, values, context);
    // The output is opened only after the whole target has been read, so a failed read leaves an
    // existing output file as it was.
    if (status != 0) return status;
    return WriteTextOutput(options.outFile,
                           tuning::WriteTuningText(values, {target.Label(), NowText()}), context);
}

int RunApply(const ApplyOptions& options, const DeviceOptions& device, CliContext& context) {
    const std::string source = InputName(options.file);
    std::string text;
    std::vector<tuning::Assignment> lines;
    int status =
        ReadTextInput(options.file, tuning::kMaxTuningTextBytes, "a tuning", text, context);
    if (status == 0) status = ReadAssignments(text, source, lines, context);
    const TuningTarget target{options.preset, device};
    const tuning::EditOptions edit{.snap = options.snap, .toProcessor = target.IsProcessor()};
    // Every line is checked before the target is touched.
    if (status == 0) {
        // A trial run on all-zero values whose result is thrown away. Only its problems are
        // printed; snapped and skipped settings wait for the run on the real values, so that they
        // are reported once.
        const tuning::EditResult check = tuning::ApplyAssignments(lines, {}, edit);
        PrintEditNotes(check.problems, source, context.err);
        if (!check.ok) status = kUsageError;
    }
    // Reached after a failed read, parse or check, each of which has printed its own reason. The
    // closing line is added for the usage status only, not for a file that could not be opened.
    if (status != 0) {
        if (status == kUsageError) context.err << "qv418n-cli: " << source << ": nothing written\n";
        return status;
    }
    std::vector<tuning::Difference> changes;
    // Applies the lines again, now onto the target's current values. A non-zero return makes
    // ChangeTarget give up before it writes. The captures are references to locals of this
    // function, which is enough because the lambda is called before RunApply returns.
    const auto change = [&](const TuningValues& before, TuningValues& after) {
        const tuning::EditResult result = tuning::ApplyAssignments(lines, before, edit);
        PrintEditNotes(result.problems, source, context.err);
        if (!result.ok) return kUsageError;
        PrintEditNotes(result.snaps, source, context.err);
        // The quiet option hides this list and the change report, but snapped values are still
        // printed above, since the value taken then differs from the one in the text.
        if (!result.skipped.empty() && !device.quiet) {
            context.err << "qv418n-cli: " << source
                        << ": not written to a processor, its own state:";
            for (const tuning::EditNote& skipped : result.skipped)
                context.err << ' ' << skipped.text;
            context.err << '\n';
        }
        after = result.values;
        // Assigned rather than appended, so a repeated call would not list a change twice.
        changes = tuning::DiffTunings({before, {}}, {after, {}});
        return 0;
    };
    // The dry run calls the same lambda without going through ChangeTarget, so its notes and
    // differences are worked out as for a real run while no writing code is reached.
    if (options.dryRun) {
        TuningValues before{}, after{};
        status = ReadTarget(target, before, context);
        if (status == 0) status = change(before, after);
    } else {
        status = ChangeTarget(target, change, context);
    }
    // `changes` is filled before the write takes place, so a failed write has to leave here;
    // otherwise its settings would be reported as changed.
    if (status != 0 || device.quiet) return status;
    PrintChanges(changes, context.out);
    if (options.dryRun) {
        context.out << "Dry run: " << Settings(changes.size()) << " would change in "
                    << target.Label() << "; nothing written.\n";
    } else {
        context.out << Settings(changes.size()) << " changed in " << target.Label() << ".\n";
    }
    return 0;
}

int RunDiff(const DiffOptions& options, const DeviceOptions& device, CliContext& context) {
    Operand a, b;
    int status = LoadOperand(options.a, device, a, context);
    if (status == 0) status = LoadOperand(options.b, device, b, context);
    tuning::TuningSide sideA, sideB;
    // Sides can be made only when both operands are loaded, since either one may serve as the base
    // of the other.
    if (status == 0) status = MakeSides(a, b, sideA, sideB, context);
    // 1 says "different" here: a processor's failure is trouble like any other.
    if (status == kDeviceFailed) return kUsageError;
    if (status != 0) return status;
    const std::vector<tuning::Difference> differences = tuning::DiffTunings(sideA, sideB);
    const bool equal = std::none_of(differences.begin(), differences.end(),
                                    [](const tuning::Difference& d) { return d.counted; });
    PrintDiff(differences, a, b, equal, options.json, context.out);
    return equal ? 0 : 1;
}

void AddTuningCommands(CLI::App& app, const DeviceOptions& device, CliContext& context) {
    // CLI11 keeps references to these fields and runs the callback during a later parse, after
    // this function has returned. The callback's copy of the shared_ptr keeps them alive; app,
    // device and context are captured by reference and must outlive that parse.
    auto exportOptions = std::make_shared<ExportOptions>();
    CLI::App* exportCommand = app.add_subcommand(
        "export",
        "Write every named setting as a tuning text, one per line (standard output or -o)");
    exportCommand->add_option("--preset", exportOptions->preset,
                              "Preset file to read (default: the processor on --link)");
    exportCommand->add_option("-o", exportOptions->outFile,
                              "File to write (default: standard output)");
    exportCommand->callback([exportOptions, &app, &device, &context] {
        // A callback returns nothing, so the exit status travels through the context.
        // RefuseTwoTargets has already set it when it returns true.
        if (RefuseTwoTargets(app, exportOptions->preset, context)) return;
        context.status = RunExport(*exportOptions, device, context);
    });

    auto applyOptions = std::make_shared<ApplyOptions>();
    CLI::App* applyCommand = app.add_subcommand(
        "apply", "Write the settings a tuning text names; nothing when a line cannot be taken");
    applyCommand->add_option("FILE", applyOptions->file, "Tuning text; - for standard input")
        ->required();
    applyCommand->add_option("--preset", applyOptions->preset,
                             "Preset file to change, in one step (default: the processor)");
    applyCommand->add_flag("--dry-run", applyOptions->dryRun,
                           "Print what would change; write nothing");
    applyCommand->add_flag("--snap", applyOptions->snap,
                           "Take the nearest allowed value for one between two (and say so)");
    applyCommand->callback([applyOptions, &app, &device, &context] {
        if (RefuseTwoTargets(app, applyOptions->preset, context)) return;
        context.status = RunApply(*applyOptions, device, context);
    });

    auto diffOptions = std::make_shared<DiffOptions>();
    CLI::App* diffCommand = app.add_subcommand(
        "diff", "Settings that differ between two tunings: exit 0 when equal, 1 when not");
    diffCommand
        ->add_option("A", diffOptions->a,
                     "A .keb preset, a tuning text, - for standard input, or device")
        ->required();
    diffCommand->add_option("B", diffOptions->b, "The same choices")->required();
    diffCommand->add_flag("--json", diffOptions->json, "Print one JSON object");
    // There is no check for two targets here: diff has no --preset, and the link only matters for
    // an operand given as "device".
    diffCommand->callback([diffOptions, &device, &context] {
        context.status = RunDiff(*diffOptions, device, context);
    });
}

}  // namespace qv
