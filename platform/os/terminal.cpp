/*
 * Asks the system whether descriptor 2 is a terminal.
 */
#include "platform/os/terminal.h"

#include <unistd.h>

namespace qv {

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace qv
