/*
 * Runs the client's device commands and registers them with the argument parser. Bad slots,
 * assignments and mode numbers are refused before linking; the rest of a command is a lambda given
 * to WithDevice, which sets the language, parses the link, connects a DeviceSession and calls the
 * lambda after the full read. The session stops the link when it goes out of scope. Results go to
 * context.out and complaints to context.err, and the parser callbacks leave the exit status in
 * context.status.
 */
#include "cli/device_commands.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "connect/link_spec.h"
#include "link/param_table.h"
#include "platform/os/locale.h"
#include "presets/preset_types.h"
#include "text/language_choice.h"
#include "text/text_language.h"
#include "text/text_table.h"

namespace qv {
namespace {

// Sets `chosen` from --lang, or from the system locale when --lang was left empty. On an unknown
// name `chosen` stays untouched and the false result becomes a usage error in WithDevice.
bool ApplyLanguage(const DeviceOptions& options, CliContext& context, TextLanguage& chosen) {
    if (options.lang.empty()) {
        chosen.Set(LanguageForLocale(SystemLocaleName()));
        return true;
    }
    const std::optional<int> language = LanguageByName(options.lang);
    if (!language) {
        context.err << "qv418n-cli: unknown language '" << options.lang
                    << "'; use zh-CN, zh-TW or en\n";
        return false;
    }
    chosen.Set(*language);
    return true;
}

// Links to the processor, runs `body` once the full read is done, and stops the link.
int WithDevice(const DeviceOptions& options, CliContext& context,
               const std::function<int(DeviceSession&)>& body) {
    // The language of the link's messages and of the texts printed, for this run.
    TextLanguage language;
    // Declared after `language` and before the session, so on return the link stops first, then
    // the language goes out of use, then the object it was built on is destroyed.
    const TextLanguageInUse languageInUse(language);
    if (!ApplyLanguage(options, context, language)) return kUsageError;
    std::string error;
    const std::optional<LinkSpec> spec = ParseLinkSpec(options.link, error);
    if (!spec) {
        context.err << "qv418n-cli: " << error << '\n';
        return kUsageError;
    }
    // Written as a negation so that NaN, for which the comparison is false, is refused along with
    // 0 and negative numbers.
    if (!(options.timeoutSeconds > 0)) {
        context.err << "qv418n-cli: --timeout must be above 0\n";
        return kUsageError;
    }
    DeviceSession::Options session;
    // Whole milliseconds, the fraction cut off: 2.5 seconds become 2500, 0.0125 become 12.
    session.timeout = std::chrono::milliseconds(static_cast<long>(options.timeoutSeconds * 1000));
    session.quiet = options.quiet;
    session.hooks = options.hooks;
    DeviceSession device(*spec, context, session);
    const int linked = device.Connect();
    if (linked != 0) return linked;
    return body(device);
}

// The exit status of a job: 0 when it did its work.
int JobStatus(const std::optional<JobOutcome>& outcome) {
    // RunJob hands back nothing when its wait ended without an outcome. That is status 3, against
    // 1 for a job that ended without doing its work.
    if (!outcome) return kDeviceTimedOut;
    return outcome->Done() ? 0 : kDeviceFailed;
}

// Prefers the model number in the link's reply; while that is 0, the value in the table's identity
// slot stands in.
int Model(LinkContext& link) {
    const int reported = link.reply.DeviceModel.load();
    return reported != 0 ? reported : link.table[kSlotIdentity].Value();
}

// Reads the whole string as a decimal int, or returns nothing. from_chars takes a leading minus
// but no plus sign or space, so "-5" is read while "+5" and " 5" are refused.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: for "12x" from_chars succeeds with 12 but stops at the
    // x. A number too large for int shows up in `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int RunInfo(const DeviceOptions& options, bool json, CliContext& context) {
    return WithDevice(options, context, [&](DeviceSession& session) {
        LinkContext& link = session.Link();
        const int mode = link.table[kSlotCurrentMode].Value();
        std::vector<std::string> names;
        // Modes count from 1 and the vector from 0, so mode 1 is names[0]; the text output below
        // subtracts the 1 again.
        for (int m = 1; m <= kModeCount; ++m) names.push_back(link.modeNames.NameUtf8(m));
        if (json) {
            context.out << nlohmann::ordered_json{{"model", Model(link)},
                                                  {"mode", mode},
                                                  {"names", names}}
                               .dump()
                        << '\n';
        } else {
            context.out << "model: " << Model(link) << "\nmode: " << mode << '\n';
            for (int m = 1; m <= kModeCount; ++m) {
                context.out << "mode " << m << ": " << names[static_cast<std::size_t>(m - 1)]
                            << '\n';
            }
        }
        return 0;
    });
}

int RunDump(const DeviceOptions& options, bool json, CliContext& context) {
    return WithDevice(options, context, [&](DeviceSession& session) {
        LinkContext& link = session.Link();
        std::vector<int> values;
        // Filled in slot order, so a value's place in the JSON array is its slot number.
        for (int i = 0; i < kSlotCount; ++i) values.push_back(link.table[i].Value());
        if (json) {
            context.out << nlohmann::ordered_json{{"model", Model(link)}, {"values", values}}.dump()
                        << '\n';
        } else {
            for (int i = 0; i < kSlotCount; ++i)
                context.out << i << ' ' << values[static_cast<std::size_t>(i)] << '\n';
        }
        return 0;
    });
}

int RunGet(const DeviceOptions& options, const std::vector<int>& slots, bool json,
           CliContext& context) {
    // Checked before linking, so a mistyped slot ends the command at once; the table is indexed
    // below without a further test.
    for (int slot : slots) {
        if (!ParamTable::IsSlot(slot)) {
            context.err << "qv418n-cli: no slot " << slot << " (slots are 0..274)\n";
            return kUsageError;
        }
    }
    return WithDevice(options, context, [&](DeviceSession& session) {
        // Made an object explicitly because a default json value is null: with no slots the output
        // still has an empty object. A slot named twice is one key here but two lines in the text
        // form.
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (int slot : slots) {
            const int value = session.Link().table[slot].Value();
            if (json) {
                values[std::to_string(slot)] = value;
            } else {
                context.out << slot << '=' << value << '\n';
            }
        }
        if (json)
            context.out << nlohmann::ordered_json{{"model", Model(session.Link())},
                                                  {"values", values}}
                               .dump()
                        << '\n';
        return 0;
    });
}

int RunSet(const DeviceOptions& options, const std::vector<std::string>& assignments,
           CliContext& context) {
    // The whole list is parsed before linking, so one bad entry refuses the command before a value
    // is sent.
    std::vector<std::pair<int, std::int32_t>> values;
    for (const std::string& a : assignments) {
        const auto eq = a.find('=');
        // Splits at the first '=': "12=34" gives slot 12 and value 34, while "12=3=4" is refused
        // because "3=4" is not a number.
        const std::optional<int> slot =
            eq == std::string::npos ? std::nullopt : ParseInt(std::string_view(a).substr(0, eq));
        const std::optional<int> value =
            eq == std::string::npos ? std::nullopt : ParseInt(std::string_view(a).substr(eq + 1));
        // The bounds join the signed and unsigned 16-bit ranges, so a value can be given either
        // way: -1 and 65535 share the same low 16 bits, which are what the read-back after the
        // write compares.
        if (!slot || !value || !ParamTable::IsSlot(*slot) || *value < -32768 || *value > 65535) {
            context.err << "qv418n-cli: '" << a
                        << "' is not SLOT=VALUE (slot 0..274, value -32768..65535)\n";
            return kUsageError;
        }
        values.emplace_back(*slot, *value);
    }
    bool written = false;
    const int status = WithDevice(options, context, [&](DeviceSession& session) {
        // Tells a link that failed from writes that failed. Write names the slots itself in the
        // second case, so the list below is for the first.
        written = true;
        session.Link().JoinedChannels = 0;
        return session.Write(values);
    });
    // The link failed before the writes began: none of them was made.
    if (!written && status != 0 && status != kUsageError) {
        context.err << "qv418n-cli: not written, slots:";
        for (const auto& [slot, value] : values) context.err << ' ' << slot;
        context.err << '\n';
    }
    return status;
}

// For writes that depend on what the processor holds: the plan runs inside the session, and its
// writes go out over the same link its values came from.
int PlanAndWrite(const DeviceOptions& options, const WritePlan& plan, CliContext& context) {
    bool planned = false;
    const int status = WithDevice(options, context, [&](DeviceSession& session) {
        std::vector<std::int32_t> values;
        for (int i = 0; i < kSlotCount; ++i) values.push_back(session.Link().table[i].Value());
        std::vector<std::pair<int, std::int32_t>> writes;
        // Set before the plan runs, so a plan that ends with a status of its own does not also get
        // the "nothing written" line.
        planned = true;
        const int planStatus = plan(values, writes);
        // A non-zero status drops whatever the plan had put in `writes`; status 0 with no writes
        // ends as a success.
        if (planStatus != 0 || writes.empty()) return planStatus;
        session.Link().JoinedChannels = 0;
        return session.Write(writes);
    });
    if (!planned && status != 0 && status != kUsageError) {
        context.err << "qv418n-cli: nothing written\n";
    }
    return status;
}

int RunRecall(const DeviceOptions& options, int mode, CliContext& context) {
    if (mode < 1 || mode > kModeCount) {
        context.err << "qv418n-cli: recall takes a mode from 1 to 6\n";
        return kUsageError;
    }
    return WithDevice(options, context, [&](DeviceSession& session) {
        return JobStatus(session.RunJob(JobRequest::RecallMode(mode)));
    });
}

int RunStore(const DeviceOptions& options, int mode, CliContext& context) {
    // Narrower than recall: modes 4 to 6 can be recalled but not stored to.
    if (mode < 1 || mode > 3) {
        context.err << "qv418n-cli: store takes a mode from 1 to 3\n";
        return kUsageError;
    }
    return WithDevice(options, context, [&](DeviceSession& session) {
        return JobStatus(session.RunJob(JobRequest::StoreMode(mode)));
    });
}

int RunSavePreset(const DeviceOptions& options, const std::string& name, CliContext& context) {
    return WithDevice(options, context, [&](DeviceSession& session) {
        const std::optional<JobOutcome> outcome = session.RunJob(JobRequest::SavePreset(name));
        // JobStatus gives 0 just for an outcome that is present and done, so it can be
        // dereferenced below without another test.
        const int status = JobStatus(outcome);
        // The job tells where the file went.
        if (status == 0) context.out << AddPresetExtension(outcome->savedPath) << '\n';
        return status;
    });
}

int RunLoadPreset(const DeviceOptions& options, const std::string& name, CliContext& context) {
    return WithDevice(options, context, [&](DeviceSession& session) {
        return JobStatus(session.RunJob(JobRequest::LoadPreset(name)));
    });
}

void AddDeviceCommands(CLI::App& app, DeviceOptions& options, CliContext& context) {
    app.add_option("--link", options.link,
                   std::string("Where the processor is, one of:\n") + LinkSpecHelp())
        ->capture_default_str();
    app.add_option("--timeout", options.timeoutSeconds, "Seconds to wait for the processor")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--lang", options.lang,
                   "Language of the notices: zh-CN, zh-TW or en (default: the locale)");
    app.add_flag("-q,--quiet", options.quiet,
                 "Print only failures: no progress bar, advice or success notices");

    struct Flags {
        bool json = false;
        int mode = 0;
        std::string name;
    };
    // Captured by value in the callbacks, which run after this function has returned. The
    // subcommands share one Flags, while `options` and `context` are held by reference and must
    // outlive the parsing.
    auto flags = std::make_shared<Flags>();

    auto* info = app.add_subcommand("info", "Model, current mode and the six mode names");
    info->add_flag("--json", flags->json, "Print one JSON object");
    info->callback([&, flags] { context.status = RunInfo(options, flags->json, context); });

    auto* dump = app.add_subcommand("dump", "All 275 values after the full read");
    dump->add_flag("--json", flags->json, "Print one JSON object");
    dump->callback([&, flags] { context.status = RunDump(options, flags->json, context); });

    auto* recall = app.add_subcommand("recall", "Recall one of the processor's modes");
    recall->add_option("N", flags->mode, "Mode 1..6")->required();
    recall->callback([&, flags] { context.status = RunRecall(options, flags->mode, context); });

    auto* store = app.add_subcommand("store", "Store the current settings into a processor mode");
    store->add_option("N", flags->mode, "Mode 1..3")->required();
    store->callback([&, flags] { context.status = RunStore(options, flags->mode, context); });

    auto* save = app.add_subcommand("save-preset", "Save the processor's data to a PC preset");
    save->add_option("NAME", flags->name, "Preset name")->required();
    save->callback([&, flags] { context.status = RunSavePreset(options, flags->name, context); });

    auto* load = app.add_subcommand("load-preset", "Load a PC preset into the processor");
    load->add_option("NAME", flags->name, "Preset name or path")->required();
    load->callback([&, flags] { context.status = RunLoadPreset(options, flags->name, context); });
}

}  // namespace qv
