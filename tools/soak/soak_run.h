#pragma once

#include <iosfwd>

#include "tools/soak/soak_options.h"

namespace qv::soak {

// One soak: the virtual processor with the faults asked for, the real link engine with a
// headless host, the user for the minutes asked for, a quiet period, the final checks and the
// one-line summary on `out` (findings on `log`). Returns 0 when nothing was lost, nothing hung
// and nothing leaked, 1 otherwise.
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& log);

}  // namespace qv::soak
