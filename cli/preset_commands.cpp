/*
 * Shows preset files as text or JSON and writes new ones from a list of values. Parsing the
 * command line fills an options object, and the subcommand's callback then runs the matching
 * function and stores its exit status in the context. Results go to the context's output and
 * messages to its err, so the commands can run on any streams. File errors pass through
 * ReportPresetResult, which pairs each message with its status.
 */
#include "cli/preset_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <istream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/values_json.h"
#include "presets/file_io.h"
#include "presets/preset_file.h"

namespace qv {
namespace {

// 1 MiB, the most that is read from a values file; a larger one is refused.
constexpr std::size_t kMaxValuesJsonSize = 1 << 20;

// Pads each field with zeros, so month 3 prints as 03, and adds no time zone. The braces make the
// compiler refuse a field type that could lose its value on the way to %u.
std::string IsoTime(const PresetDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned{t.year},
                  unsigned{t.month}, unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute},
                  unsigned{t.second});
    return text;
}

// Values are printed as unsigned 16-bit numbers, so a stored -1 appears as 65535, whereas
// PrintText prints them without this cast. The header's count drives the loop, so Values() must
// hold at least that many entries.
void PrintJson(const PresetFile& data, std::ostream& out) {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (std::int32_t i = 0; i < data.Header().valueCount; ++i) {
        values.push_back(static_cast<std::uint16_t>(data.Values()[i]));
    }
    const nlohmann::ordered_json document = {{"model", data.Header().model},
                                             {"count", data.Header().valueCount},
                                             {"data_offset", data.Header().dataOffset},
                                             {"password", data.Header().password},
                                             {"time", IsoTime(data.FileTime())},
                                             {"values", std::move(values)}};
    out << document.dump() << "\n";
}

void PrintText(const std::string& path, const PresetFile& data, std::ostream& out) {
    constexpr std::int32_t kPerRow = 10;
    out << "file: " << path << "\n"
        << "model: " << data.Header().model << "\n"
        << "count: " << data.Header().valueCount << "\n"
        << "data offset: " << data.Header().dataOffset << "\n"
        << "password: " << data.Header().password << "\n"
        << "time: " << IsoTime(data.FileTime()) << "\n"
        << "values:\n";
    // Each row starts with the index of its first value. With 275 values the last row is labelled
    // 270 and holds five, because the inner limit is the smaller of 280 and 275.
    for (std::int32_t row = 0; row < data.Header().valueCount; row += kPerRow) {
        out << std::setw(5) << row << ":";
        for (std::int32_t i = row; i < std::min(row + kPerRow, data.Header().valueCount); ++i) {
            out << " " << data.Values()[i];
        }
        out << "\n";
    }
}

// The values text from a file or standard input; nullopt with a message on err.
std::optional<std::string> ReadValuesText(const std::string& source, CliContext& context) {
    if (source == "-") {
        // Reads until the stream ends, so at a terminal the user has to close the input.
        return std::string(std::istreambuf_iterator<char>(context.in), {});
    }
    std::vector<std::uint8_t> bytes;
    switch (ReadFileBytes(source, kMaxValuesJsonSize, bytes)) {
        case FileReadStatus::kOk:
            return std::string(bytes.begin(), bytes.end());
        case FileReadStatus::kTooLarge:
            context.err << "qv418n-cli: " << source << " is too large for a list of values\n";
            return std::nullopt;
        // Both cases leave the switch for the shared message below.
        case FileReadStatus::kMissing:
        case FileReadStatus::kUnreadable:
            break;
    }
    context.err << "qv418n-cli: cannot read " << source << "\n";
    return std::nullopt;
}

}  // namespace

// The result's own number is the exit status, so renumbering PresetResult would change what
// scripts see. kOk prints nothing, which lets callers pass on any result without testing it first.
int ReportPresetResult(PresetResult result, const std::string& path, std::ostream& err) {
    switch (result) {
        case PresetResult::kOk:
            break;
        case PresetResult::kEmptyName:
            err << "qv418n-cli: the preset file name is empty\n";
            break;
        case PresetResult::kCannotOpen:
            err << "qv418n-cli: cannot open " << path << "\n";
            break;
        case PresetResult::kCannotCreate:
            err << "qv418n-cli: cannot create " << path << "\n";
            break;
        case PresetResult::kChecksumMismatch:
            err << "qv418n-cli: " << path << ": checksum mismatch or damaged file\n";
            break;
    }
    return static_cast<int>(result);
}

int RunPresetShow(const PresetShowOptions& options, CliContext& context) {
    PresetFile data;
    // The completed name is for the messages and the listing, so that they name the file with its
    // extension; the read is given the name as typed.
    const std::string path = AddPresetExtension(options.file);
    const PresetResult result = data.ReadPresetFile(options.file);
    if (result != PresetResult::kOk) return ReportPresetResult(result, path, context.err);
    if (options.json) {
        PrintJson(data, context.out);
    } else {
        PrintText(path, data, context.out);
    }
    return 0;
}

// The values are read and parsed in full before the preset is touched, so a bad list leaves an
// existing file as it was. Without a list the preset is written with zeros.
int RunPresetWrite(const PresetWriteOptions& options, CliContext& context) {
    PresetValues values{};
    if (!options.valuesJson.empty()) {
        const std::optional<std::string> text = ReadValuesText(options.valuesJson, context);
        // ReadValuesText has already printed the reason.
        if (!text) return kUsageError;
        std::string error;
        const std::optional<PresetValues> parsed = ParsePresetValuesJson(*text, error);
        if (!parsed) {
            context.err << "qv418n-cli: " << options.valuesJson << ": " << error << "\n";
            return kUsageError;
        }
        values = *parsed;
    }
    PresetFile data;
    // The model has to be set before the write, which takes only the name and the values as
    // arguments.
    data.SetModel(options.model);
    const PresetResult result = data.WritePresetFile(options.file, values);
    return ReportPresetResult(result, AddPresetExtension(options.file), context.err);
}

// The callbacks run after this function has returned, so each shares ownership of its options;
// `context` is held by reference and must outlive the app.
void AddPresetCommands(CLI::App& app, CliContext& context) {
    CLI::App* preset = app.add_subcommand("preset", "Read and write preset (.keb) files.");
    // Makes a bare `preset` an error instead of a command that silently does nothing.
    preset->require_subcommand(1);

    auto show = std::make_shared<PresetShowOptions>();
    CLI::App* showCommand =
        preset->add_subcommand("show", "Print a preset file's header and values.");
    showCommand->add_option("FILE", show->file, "Preset file (.keb is added unless the name ends with it)")
        ->required();
    showCommand->add_flag("--json", show->json, "Print one JSON object");
    showCommand->callback([show, &context] { context.status = RunPresetShow(*show, context); });

    auto write = std::make_shared<PresetWriteOptions>();
    CLI::App* writeCommand = preset->add_subcommand("write", "Write a preset file of 275 values.");
    writeCommand->add_option("FILE", write->file, "Preset file (.keb is added unless the name ends with it)")
        ->required();
    writeCommand->add_option("--model", write->model, "Device model code stored in the file")
        ->required();
    writeCommand->add_option("--values-json", write->valuesJson,
                             "JSON array of up to 275 integers (rest 0); '-' reads standard input");
    writeCommand->callback([write, &context] { context.status = RunPresetWrite(*write, context); });
}

}  // namespace qv
