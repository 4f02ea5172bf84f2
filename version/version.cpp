/*
 * Returns the version and build time set through preprocessor macros, and joins them into one
 * line.
 */
#include "version/version.h"

namespace qv {

std::string_view ProgramVersion() {
    return QV_VERSION;
}

std::string_view BuildStamp() {
    return QV_BUILD_STAMP;
}

std::string_view BuildDate() {
    // A stamp without a space is returned whole, because find then gives npos.
    return BuildStamp().substr(0, BuildStamp().find(' '));
}

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += ' ';
    line += ProgramVersion();
    line += " (built ";
    line += BuildDate();
    line += ')';
    return line;
}

}  // namespace qv
