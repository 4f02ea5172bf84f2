#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/preset_commands.h"

namespace qv {

int RunCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
    CLI::App app{"Headless client of the QV418N processor.", "qv418n-cli"};
    app.require_subcommand(1);
    CliContext context{in, out, err};
    // Each command group adds its subcommands here.
    AddPresetCommands(app, context);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help, out, err);
    } catch (const CLI::ParseError& e) {
        // help() describes the deepest command that was recognised.
        err << "qv418n-cli: " << e.what() << "\n\n" << app.help();
        return kUsageError;
    }
    return context.status;
}

}  // namespace qv
