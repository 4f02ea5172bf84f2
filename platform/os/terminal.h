#pragma once

namespace qv {

// True when the process's standard error goes to a terminal (a progress bar is worth drawing).
bool StandardErrorIsTerminal();

}  // namespace qv
