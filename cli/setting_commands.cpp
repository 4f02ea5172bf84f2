/*
 * Lists, reads and writes settings addressed by name, pattern or slot number, and builds the help
 * text from the same setting table. Names are resolved and checked before a preset or the
 * processor is touched, and a bad one ends the command with a usage error. Requests made of slot
 * numbers alone for the processor are handed to RunGet and RunSet; the others go through
 * ReadTarget and ChangeTarget. The command callbacks pass the resulting exit status on through
 * context.status.
 */
#include "cli/setting_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/tuning_target.h"
#include "link/param_table.h"
#include "tuning/name_lookup.h"
#include "tuning/setting_values.h"
#include "tuning/tuning_edit.h"
#include "tuning/value_text.h"

namespace qv {
namespace {

using nlohmann::ordered_json;
using tuning::NameTarget;

const SettingTable& Table() {
    return SettingTable::Get();
}

// ---- params -------------------------------------------------------------------------------

struct ParamsRow {
    std::string name;
    std::string unit;
    // One slot number, a range for a group, "-" for a joint setting, or "S" in the summary row.
    std::string slots;
    std::string values;
    std::string note;
    // The row as printed with --json. The summary row leaves it empty, which works because
    // RunParams asks for that row only in text output.
    ordered_json json;
};

// The text is empty for a tuning setting, and PrintRows then leaves out the brackets as well.
std::string_view RoleNote(const Setting& setting) {
    switch (RoleOf(setting.section)) {
        case SettingRole::kState:
            return "the processor's own state";
        case SettingRole::kMode:
            return "the processor's mode: read only";
        case SettingRole::kTuning:
            break;
    }
    return {};
}

std::string_view RoleName(SettingRole role) {
    switch (role) {
        case SettingRole::kState:
            return "state";
        case SettingRole::kMode:
            return "mode";
        case SettingRole::kTuning:
            break;
    }
    return "tuning";
}

ParamsRow SettingRow(const Setting& s) {
    // A joint setting has no single slot to show, so the text row gets "-" and the JSON a null.
    const bool joint = s.field.kind == SettingKind::kJoint;
    ParamsRow row{s.name,
                  std::string(UnitOf(s.field.kind)),
                  joint ? "-" : std::to_string(s.field.slot),
                  tuning::RangeText(s.field.kind),
                  std::string(RoleNote(s)),
                  {}};
    row.json = {{"name", s.name},
                {"kind", "setting"},
                {"unit", row.unit},
                {"values", row.values},
                {"slot", joint ? ordered_json(nullptr) : ordered_json(s.field.slot)},
                {"encoding", EncodingOf(s.field.kind)},
                {"role", RoleName(RoleOf(s.section))}};
    return row;
}

ParamsRow GroupRow(const SettingGroup& g) {
    std::vector<int> slots;
    for (const SettingField& f : g.fields) slots.push_back(f.slot);
    // The group must have at least one field, since both iterators are dereferenced. The text
    // shows only the outer bounds: fields in slots 43, 41 and 47 print as 41-47, while the JSON
    // lists the three slots in field order.
    const auto [low, high] = std::minmax_element(slots.begin(), slots.end());
    ParamsRow row{g.name, {},      std::to_string(*low) + "-" + std::to_string(*high),
                  g.form, "group", {}};
    std::vector<std::string> members;
    // Members are indexes into Settings(), not slot numbers.
    for (int m : g.members) members.push_back(Table().Settings()[m].name);
    row.json = {{"name", g.name},
                {"kind", "group"},
                {"values", g.form},
                {"slots", slots},
                {"members", members}};
    return row;
}

// The slots without a name of their own, as ranges: "0, 25-26, 29-30".
std::string PlainSlotRanges() {
    std::vector<int> slots;
    for (const Setting& s : Table().Settings()) {
        if (s.field.kind == SettingKind::kRawSlot) slots.push_back(s.field.slot);
    }
    // The search for runs below compares neighbours, so it needs the slots in ascending order.
    std::sort(slots.begin(), slots.end());
    std::string text;
    for (std::size_t i = 0; i < slots.size();) {
        // j moves to the last slot of the run that starts at i. With 25, 26, 29 and i at 25, j
        // stops at 26, "25-26" is added and the search goes on at 29.
        std::size_t j = i;
        while (j + 1 < slots.size() && slots[j + 1] == slots[j] + 1) ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(slots[i]) +
                (j > i ? "-" + std::to_string(slots[j]) : "");
        i = j + 1;
    }
    return text;
}

std::vector<ParamsRow> ParamsRows(const tuning::Selection& selection, bool summariseSlots) {
    std::vector<ParamsRow> rows;
    for (std::size_t i = 0; i < Table().Settings().size(); ++i) {
        const Setting& s = Table().Settings()[i];
        // A negative group index marks a setting outside any group, so it is tested before it is
        // used as an index.
        const bool inGroup = s.group >= 0 && selection.groups[static_cast<std::size_t>(s.group)];
        // The group's row is added when the loop reaches the group's first member. It therefore
        // appears once, directly above that member's row.
        if (inGroup && Table().Groups()[static_cast<std::size_t>(s.group)].members.front() ==
                           static_cast<int>(i)) {
            rows.push_back(GroupRow(Table().Groups()[static_cast<std::size_t>(s.group)]));
        }
        // Members of a selected group are listed even when the selection does not mark them one by
        // one.
        if (!inGroup && !selection.settings[i]) continue;
        // These slots are folded into the single slot.S row added after the loop.
        if (summariseSlots && s.field.kind == SettingKind::kRawSlot) continue;
        rows.push_back(SettingRow(s));
    }
    if (summariseSlots) {
        rows.push_back({"slot.S",
                        {},
                        "S",
                        "0..65535",
                        "S = " + PlainSlotRanges() +
                            "; slot.0 and slot.270 are the processor's own state, slot.159 and "
                            "slot.160 its mode (read only)",
                        {}});
    }
    return rows;
}

void PrintRows(const std::vector<ParamsRow>& rows, std::ostream& out) {
    // std::left stays in force for the rows below, while setw applies only to the next field. setw
    // pads but does not cut, so a name of 24 characters or more pushes the other columns to the
    // right.
    out << std::left << std::setw(24) << "NAME" << std::setw(8) << "UNIT" << std::setw(7) << "SLOT"
        << "VALUES\n";
    for (const ParamsRow& row : rows) {
        out << std::setw(24) << row.name << std::setw(8) << row.unit << std::setw(7) << row.slots
            << row.values << (row.note.empty() ? "" : "  (" + row.note + ")") << '\n';
    }
}

// ---- Names and slot numbers -----------------------------------------------------------------

std::optional<int> SlotNumber(std::string_view text) {
    // The whole text must be a decimal integer: "41" and "-5" are taken, while "41x", "+41", an
    // empty text and a number too large for int give no value. The slot range is left to the
    // callers, because RawWrite also parses values with this function.
    int slot = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), slot);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return slot;
}

// Why each of these selected nothing, on the error stream.
void ReportUnmatched(const std::vector<std::string>& unmatched, CliContext& context) {
    for (const std::string& name : unmatched) {
        // A pattern has no single name to explain, so it gets a pointer to the full list, while a
        // plain name gets the lookup's own message.
        if (name.find_first_of("*?") != std::string::npos) {
            context.err << "qv418n-cli: no setting matches '" << name
                        << "' ('qv418n-cli params' lists every name)\n";
        } else {
            context.err << "qv418n-cli: " << tuning::UnknownNameMessage(name) << '\n';
        }
    }
}

ordered_json SettingJson(const Setting& s, const tuning::TuningValues& values) {
    // Both forms carry the same three keys, so a reader of the JSON finds slot and raw even where
    // they are null.
    if (s.field.kind == SettingKind::kJoint) {
        return {{"value", tuning::FormatSetting(s, values)}, {"slot", nullptr}, {"raw", nullptr}};
    }
    return {{"value", tuning::FormatSetting(s, values)},
            {"slot", s.field.slot},
            {"raw", values[static_cast<std::size_t>(s.field.slot)]}};
}

void PrintSelection(const std::vector<int>& slots, const tuning::Selection& selection,
                    const tuning::TuningValues& values, bool json, CliContext& context) {
    const std::vector<NameTarget> lines = tuning::SelectedLines(selection);
    if (!json) {
        // The slots index the values directly; RunNamedGet has already refused numbers that are
        // not slots. They print in the order given, repeats included, ahead of the named settings.
        for (int slot : slots) context.out << slot << '=' << values[slot] << '\n';
        for (const NameTarget& line : lines) {
            if (line.group) {
                const SettingGroup& g = Table().Groups()[line.index];
                context.out << g.name << " = " << tuning::FormatGroup(g, values) << '\n';
            } else {
                const Setting& s = Table().Settings()[line.index];
                context.out << s.name << " = " << tuning::FormatSetting(s, values) << '\n';
            }
        }
        return;
    }
    // Starting from an explicit object makes an empty part print as {} instead of null.
    ordered_json raw = ordered_json::object();
    for (int slot : slots) raw[std::to_string(slot)] = values[slot];
    ordered_json settings = ordered_json::object();
    for (const NameTarget& line : lines) {
        // JSON has no entry for a group itself: it is replaced by its members. A setting reached
        // twice, by its group and by its own name, still ends up under one key.
        const std::vector<int> members =
            line.group ? Table().Groups()[line.index].members : std::vector<int>{line.index};
        for (int m : members) {
            const Setting& s = Table().Settings()[m];
            settings[s.name] = SettingJson(s, values);
        }
    }
    context.out << ordered_json{{"values", raw}, {"settings", settings}}.dump() << '\n';
}

// "NAME=VALUE" split once; the value may hold spaces (a group's words).
bool SplitAssignment(const std::string& text, std::string& name, std::string& value) {
    // Only the first equals sign splits, so "a=b=c" gives the name "a" and the value "b=c". An
    // empty name or value passes here and is left to the later checks.
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    name = text.substr(0, equals);
    value = text.substr(equals + 1);
    return true;
}

// A plain slot write as `set` always took it.
std::optional<std::pair<int, std::int32_t>> RawWrite(const std::string& name,
                                                     const std::string& value) {
    const std::optional<int> slot = SlotNumber(name);
    const std::optional<int> number = SlotNumber(value);
    if (!slot || !number || !ParamTable::IsSlot(*slot) || *number < -32768 || *number > 65535) {
        return std::nullopt;
    }
    // The mask turns a negative number into the slot's unsigned form: -1 has every bit set and so
    // becomes kMaxSlotValue.
    return std::pair(*slot, *number & kMaxSlotValue);
}

}  // namespace

int RunParams(const ParamsOptions& options, CliContext& context) {
    std::vector<std::string> patterns = options.patterns;
    const bool all = patterns.empty();
    tuning::Selection selection;
    if (all) {
        // Without patterns there is nothing to look up, so every setting and group is marked
        // directly.
        selection.settings.assign(Table().Settings().size(), true);
        selection.groups.assign(Table().Groups().size(), true);
    } else {
        selection = tuning::SelectNames(patterns);
        // One pattern without a match stops the whole listing, even if the others matched.
        if (!selection.unmatched.empty()) {
            ReportUnmatched(selection.unmatched, context);
            return kUsageError;
        }
    }
    // Only the full text listing folds the unnamed slots into one row; JSON output and a listing
    // by pattern show each of them separately.
    const std::vector<ParamsRow> rows = ParamsRows(selection, all && !options.json);
    if (options.json) {
        ordered_json list = ordered_json::array();
        for (const ParamsRow& row : rows) list.push_back(row.json);
        context.out << list.dump() << '\n';
    } else {
        PrintRows(rows, context.out);
    }
    return 0;
}

int RunNamedGet(const GetOptions& options, const DeviceOptions& device, CliContext& context) {
    std::vector<int> slots;
    std::vector<std::string> names;
    for (const std::string& name : options.names) {
        // Text that parses as a number is treated as a slot and is not tried as a name, so 300 is
        // refused here and not looked up.
        if (const std::optional<int> slot = SlotNumber(name)) {
            if (!ParamTable::IsSlot(*slot)) {
                context.err << "qv418n-cli: no slot " << *slot << " (slots are 0..274)\n";
                return kUsageError;
            }
            slots.push_back(*slot);
        } else {
            names.push_back(name);
        }
    }
    // Slot numbers alone on the processor: the plain `get` as it always was.
    if (names.empty() && options.preset.empty())
        return RunGet(device, slots, options.json, context);
    const tuning::Selection selection = tuning::SelectNames(names);
    if (!selection.unmatched.empty()) {
        ReportUnmatched(selection.unmatched, context);
        return kUsageError;
    }
    tuning::TuningValues values{};
    // The values are read once, and slots, settings and groups are all printed from that one copy.
    // A failed read passes its status on with nothing printed to context.out.
    const int status = ReadTarget({options.preset, device}, values, context);
    if (status != 0) return status;
    PrintSelection(slots, selection, values, options.json, context);
    return 0;
}

int RunNamedSet(const SetOptions& options, const DeviceOptions& device, CliContext& context) {
    std::vector<std::pair<int, std::int32_t>> raw;
    std::vector<tuning::Assignment> named;
    for (const std::string& text : options.assignments) {
        tuning::Assignment a;
        if (!SplitAssignment(text, a.name, a.value)) {
            context.err << "qv418n-cli: '" << text << "' is not NAME=VALUE\n";
            return kUsageError;
        }
        // The left side decides how the value is read: after a slot number it must be a plain
        // integer, so "41=-2.5dB" is refused, while a name takes units and words.
        if (SlotNumber(a.name)) {
            const auto write = RawWrite(a.name, a.value);
            if (!write) {
                context.err << "qv418n-cli: '" << text
                            << "' is not SLOT=VALUE (slot 0..274, value -32768..65535)\n";
                return kUsageError;
            }
            raw.push_back(*write);
        } else {
            named.push_back(std::move(a));
        }
    }
    // Slot numbers alone on the processor: the plain `set` as it always was.
    if (named.empty() && options.preset.empty()) {
        // The assignments are passed on as typed, but the loop above has already checked each one.
        return RunSet(device, options.assignments, context);
    }
    // Every name and value is checked before the target is touched.
    const tuning::EditOptions edit{.snap = options.snap};
    // This trial runs on default values and only its verdict and problems are used. Its snaps are
    // not printed, because the real run in change reports them and they would otherwise appear
    // twice.
    const tuning::EditResult check = tuning::ApplyAssignments(named, {}, edit);
    if (!check.ok) {
        PrintEditNotes(check.problems, "", context.err);
        context.err << "qv418n-cli: nothing written\n";
        return kUsageError;
    }
    const auto change = [&](const tuning::TuningValues& before, tuning::TuningValues& after) {
        tuning::TuningValues start = before;
        // Slot writes go in before the named ones, whatever their order on the command line. Where
        // both reach the same slot, the named setting is applied last and starts from the raw
        // value.
        for (const auto& [slot, value] : raw) start[static_cast<std::size_t>(slot)] = value;
        const tuning::EditResult result = tuning::ApplyAssignments(named, start, edit);
        // The assignments are applied again, now to the target's own values, so the result is
        // checked again too. after is assigned only on success.
        if (!result.ok) {
            PrintEditNotes(result.problems, "", context.err);
            return kUsageError;
        }
        PrintEditNotes(result.snaps, "", context.err);
        after = result.values;
        return 0;
    };
    return ChangeTarget({options.preset, device}, change, context);
}

namespace {

// Both outputs share one label so that the help shows their names in one row. Sections without a
// case of their own text end up under "Other slots".
std::string_view SectionLabel(SettingSection section) {
    switch (section) {
        case SettingSection::kMainWindow:
            return "Main window";
        case SettingSection::kRouting:
            return "Routing";
        case SettingSection::kFeedback:
            return "Feedback";
        case SettingSection::kOutput1:
        case SettingSection::kOutput2:
            return "Outputs";
        case SettingSection::kProcessorState:
            return "State";
        case SettingSection::kOtherSlots:
        case SettingSection::kModes:
            break;
    }
    return "Other slots";
}

// One help row: a label, then words wrapped under each other.
void AppendRow(std::string& text, std::string_view label, const std::vector<std::string>& words) {
    constexpr std::size_t kIndent = 18;
    constexpr std::size_t kWidth = 78;
    std::string line = "  " + std::string(label);
    // Words start at column 18: "  Units" is 7 characters long and gets 11 spaces. A label of 16
    // characters or more already fills the indent and gets a single space instead.
    line.append(kIndent > line.size() ? kIndent - line.size() : 1, ' ');
    bool first = true;
    for (const std::string& word : words) {
        // The 1 counts the space that joins the word to the line. The first word on a line is
        // added without this test, so one longer than the 60 columns left runs past the width
        // instead of being split.
        if (!first && line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line = std::string(kIndent, ' ');
            first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
    }
    // The last line is still pending when the loop ends; with no words at all this prints the
    // label alone.
    text += line + "\n";
}

// The names of the table with output and band numbers as letters, by section.
std::vector<std::pair<std::string_view, std::vector<std::string>>> GenericNamesBySection() {
    std::vector<std::pair<std::string_view, std::vector<std::string>>> rows;
    for (const Setting& s : Table().Settings()) {
        if (RoleOf(s.section) == SettingRole::kMode) continue;
        const std::string_view label = SectionLabel(s.section);
        // Replacing the numbers with letters makes the names of different outputs and bands equal,
        // so the search below keeps each one once, in table order.
        const std::string name =
            s.section == SettingSection::kOtherSlots ? "slot.S" : tuning::GenericName(s.name);
        // Only the latest row is compared, so sections that share a label must follow each other
        // in the table; otherwise the label would start a second row.
        if (rows.empty() || rows.back().first != label) rows.push_back({label, {}});
        std::vector<std::string>& names = rows.back().second;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return rows;
}

}  // namespace

std::string SettingsHelp() {
    std::string text =
        "Setting names (N = 1, 2; B = 1..15; S = a slot without a name of its "
        "own):\n";
    for (const auto& [label, names] : GenericNamesBySection()) AppendRow(text, label, names);
    text += "\nGroups (their members together in one value):\n";
    std::vector<std::string> seen;
    for (const SettingGroup& g : Table().Groups()) {
        const std::string name = tuning::GenericName(g.name);
        // Groups that differ only in their numbers share a generic name, and the form shown is
        // that of the first one in the table.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        AppendRow(text, name, {g.form});
    }
    text += "\nValues:\n";
    // AppendRow treats each string as one word, so a line can break only between them. The first
    // string here has 61 characters and ends at column 79, which moves "4.0:1" to a line of its
    // own.
    AppendRow(text, "Units",
              {"-2.5dB, -10.0dBu, 1.217kHz or 1217Hz, Q1.40 or 1.4, 50ms, x4,", "4.0:1"});
    AppendRow(text, "Words",
              {"LR24, BW12, BS18 or off (crossovers), peak, lowshelf or highshelf,", "on or off"});
    AppendRow(text, "raw:N", {"the slot value N, for any setting"});
    text += "\n'qv418n-cli params' lists every name with its unit, values and slot.";
    return text;
}

void AddSettingCommands(CLI::App& app, const DeviceOptions& device, CliContext& context) {
    // Each callback holds its own copy of the options pointer, since parsing happens after this
    // function returns. app, device and context are held by reference and must outlive the
    // parsing.
    auto params = std::make_shared<ParamsOptions>();
    CLI::App* paramsCommand =
        app.add_subcommand("params", "List the settings' names with unit, values and slot");
    paramsCommand->add_option("PATTERN", params->patterns, "Names or patterns (default: all)");
    paramsCommand->add_flag("--json", params->json, "Print one JSON array");
    paramsCommand->callback([params, &context] { context.status = RunParams(*params, context); });

    auto get = std::make_shared<GetOptions>();
    CLI::App* getCommand = app.add_subcommand(
        "get", "Print settings by name or pattern (out1.band3, out1.*.gain) or slot number");
    getCommand->add_option("NAME", get->names, "Setting, group, pattern or slot 0..274")
        ->required();
    getCommand->add_option("--preset", get->preset,
                           "Preset file to read (default: the processor on --link)");
    getCommand->add_flag("--json", get->json, "Print one JSON object");
    getCommand->callback([get, &app, &device, &context] {
        // When this returns true the command does not run, and the callback sets no status of its
        // own.
        if (RefuseTwoTargets(app, get->preset, context)) return;
        context.status = RunNamedGet(*get, device, context);
    });

    auto set = std::make_shared<SetOptions>();
    CLI::App* setCommand = app.add_subcommand(
        "set",
        "Write settings (out1.band3.gain=-2.5dB) or slots (41=520) and wait for the "
        "processor to confirm them");
    setCommand->add_option("NAME=VALUE", set->assignments, "Setting or slot and its value")
        ->required();
    setCommand->add_option("--preset", set->preset,
                           "Preset file to change, in one step (default: the processor)");
    // The flag reaches both the trial and the real run in RunNamedSet through EditOptions, so they
    // judge values by the same rule.
    setCommand->add_flag("--snap", set->snap,
                         "Take the nearest allowed value for one between two (and say so)");
    setCommand->callback([set, &app, &device, &context] {
        if (RefuseTwoTargets(app, set->preset, context)) return;
        context.status = RunNamedSet(*set, device, context);
    });
}

}  // namespace qv
