#pragma once

#include <string>
#include <string_view>

namespace qv {

// The program's version, "0.1.0", shared by every executable.
std::string_view ProgramVersion();

// The day the build was configured, "2024-05-01" (SOURCE_DATE_EPOCH's day when that is set, so a
// rebuild of the same source gives the same text).
std::string_view BuildDate();

// What --version prints: "qv418n-cli 0.1.0 (built 2024-05-01)".
std::string VersionLine(std::string_view program);

}  // namespace qv
