#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace qv::test {

// What one in-process run of the client printed and returned.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs qv418n-cli with these arguments in this process, `input` on its standard input.
inline Outcome RunTool(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "qv418n-cli");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace qv::test
