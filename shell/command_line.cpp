/*
 * Turns the arguments into a ShellArgs and builds the usage and help texts. Both texts start with
 * UsageLine and include kOptions, so a new option has to be added there as well as in the parser.
 */
#include "shell/command_line.h"

namespace qv {

std::optional<ShellArgs> ParseShellArgs(const std::vector<std::string>& arguments) {
    ShellArgs args;
    // Starts at 1 because the first entry is the program's path; an empty list simply gives the
    // defaults.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Returns at once, so later arguments are not checked: "--help --bogus" gives help, while
        // "--bogus --help" gives nothing.
        if (arg == "--help" || arg == "-h") {
            args.action = ShellArgs::Action::kHelp;
            return args;
        }
        if (arg == "--version") {
            args.action = ShellArgs::Action::kVersion;
            return args;
        }
        if (arg != "--simulator") return std::nullopt;
        args.simulator = true;
    }
    return args;
}

std::string ProgramName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // "/usr/bin/qv418n" gives "qv418n"; an empty path or one ending in a slash leaves nothing, so
    // the fixed name stands in.
    return path.empty() ? std::string("qv418n") : std::string(path);
}

namespace {

std::string UsageLine(std::string_view program) {
    return "Usage: " + std::string(program) + " [--simulator]\n";
}

constexpr const char* kOptions =
    "  --simulator  link this run to the built-in virtual processor (nothing is stored)\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and the build date and exit\n";

}  // namespace

std::string ShellUsage(std::string_view program) {
    return UsageLine(program) + kOptions;
}

std::string ShellHelp(std::string_view program) {
    // UsageLine returns a std::string, which lets + join the literals and the kOptions pointer
    // that follow.
    return UsageLine(program) +
           "The control and tuning program of the QV418N two-in, two-out audio processor.\n"
           "\n"
           "Options:\n" +
           kOptions +
           "\n"
           "Without --simulator the program links to the processor over the link chosen in its\n"
           "settings: USB (the default), a serial or Bluetooth serial port, or WiFi. Only one\n"
           "copy runs at a time; a second start brings the first window forward.\n"
           "\n"
           "Settings (Language.ini, Configuration.ini) and presets (.keb files) are kept in\n"
           "FileData/ beside the program when it runs from its own folder, and in\n"
           "$XDG_DATA_HOME/QV418N/ (~/.local/share/QV418N/) when it is installed.\n";
}

}  // namespace qv
