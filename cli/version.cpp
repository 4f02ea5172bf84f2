#include "cli/version.h"

namespace qv {

std::string VersionText() {
    return std::string("qv418n-cli ") + QV_VERSION + " (built " + QV_BUILD_DATE + ")";
}

}  // namespace qv
