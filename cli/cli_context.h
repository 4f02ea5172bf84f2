#pragma once

#include <iosfwd>

namespace qv {

// What every command of the headless client works with: its streams (so tests run commands
// in-process) and the exit status the command leaves for main().
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    int status = 0;
};

// Exit status for bad arguments, bad input files and unknown commands.
inline constexpr int kUsageError = 2;

}  // namespace qv
