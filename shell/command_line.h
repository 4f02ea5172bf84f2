#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// What the command line asks for. It is read before the application object exists, so --help
// and --version work without a display (the build makes the manual page from them).
struct ShellArgs {
    enum class Action { kRun, kHelp, kVersion };
    Action action = Action::kRun;
    bool simulator = false;  // --simulator
};

// `arguments` as main() gets them, the program's path first. --help (-h) and --version end the
// reading; nothing for anything but those and --simulator, Qt's own options included.
std::optional<ShellArgs> ParseShellArgs(const std::vector<std::string>& arguments);

// The name the program was started by ("qv418n" installed, "QV418N" in the build tree).
std::string ProgramName(std::string_view path);

// The usage line and the options, for the error stream after a bad argument.
std::string ShellUsage(std::string_view program);

// What --help prints: what the program is, the usage, the options and where it keeps its data.
std::string ShellHelp(std::string_view program);

}  // namespace qv
