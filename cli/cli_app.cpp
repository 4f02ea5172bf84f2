#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/device_commands.h"
#include "cli/eq_commands.h"
#include "cli/preset_commands.h"
#include "cli/response_command.h"
#include "cli/setting_commands.h"
#include "cli/tuning_commands.h"
#include "cli/version.h"
#include "platform/os/interrupt.h"

namespace qv {
namespace {

// The last command the parser recognised (the tool itself when none was).
const CLI::App& DeepestCommand(const CLI::App& app) {
    const CLI::App* command = &app;
    while (!command->get_subcommands().empty()) command = command->get_subcommands().front();
    return *command;
}

// A word that names no command is reported as such, not as a missing command.
std::string Explain(const CLI::ParseError& error, const CLI::App& command) {
    const std::vector<std::string> unparsed = command.remaining();
    if (unparsed.empty() || dynamic_cast<const CLI::RequiredError*>(&error) == nullptr) {
        return error.what();
    }
    const std::string& word = unparsed.front();
    return (word.starts_with('-') ? "unknown option: " : "unknown command: ") + word;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
    CLI::App app{"Headless client of the QV418N processor.", "qv418n-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", VersionText(), "Print the version and the build date");
    CliContext context{in, out, err};
    // Each command group adds its subcommands here.
    AddPresetCommands(app, context);
    AddResponseCommand(app, context);
    DeviceOptions device;
    AddDeviceCommands(app, device, context);
    AddSettingCommands(app, device, context);
    AddTuningCommands(app, device, context);
    // After the commands, which would otherwise repeat it in their own help.
    app.footer(SettingsHelp());
    AddEqCommands(app, device, context);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help, out, err);
    } catch (const CLI::ParseError& error) {
        // The tool's help() describes the deepest command recognised, with its full path.
        err << "qv418n-cli: " << Explain(error, DeepestCommand(app)) << "\n\n" << app.help();
        return kUsageError;
    }
    if (InterruptSignal() != 0) {
        err << "qv418n-cli: interrupted\n";
        return InterruptedStatus();
    }
    return context.status;
}

}  // namespace qv
