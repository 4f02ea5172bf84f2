// qv418n-soak: the link engine against the virtual processor under faults, for minutes, with a
// simulated user; prints one summary line and exits non-zero on any lost write, hang or leak.
#include <iostream>

#include "tools/soak/soak_options.h"
#include "tools/soak/soak_run.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = qv::soak::ParseSoakOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return qv::soak::RunSoak(*options, std::cout, std::cerr);
}
