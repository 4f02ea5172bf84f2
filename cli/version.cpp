/*
 * Gives the client's own name to the shared version line.
 */
#include "cli/version.h"

#include "version/version.h"

namespace qv {

std::string VersionText() {
    return VersionLine("qv418n-cli");
}

}  // namespace qv
