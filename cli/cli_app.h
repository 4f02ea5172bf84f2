#pragma once

#include <iosfwd>

namespace qv {

// Parses the command line, runs the chosen command and returns the process exit status: 0 for
// success and for --help, 2 for usage errors (with the usage on err), otherwise the command's
// own status.
int RunCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace qv
