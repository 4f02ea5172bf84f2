#pragma once

#include <string>
#include <string_view>

namespace qv {

// The program's version, "0.1.0", shared by every executable.
std::string_view ProgramVersion();

// When the build was configured, "2024-05-01 13:45" in UTC (SOURCE_DATE_EPOCH's moment when that
// is set, so a rebuild of the same source gives the same text). The one build time every
// executable shows.
std::string_view BuildStamp();

// The day of BuildStamp(), "2024-05-01".
std::string_view BuildDate();

// What --version prints: "qv418n-cli 0.1.0 (built 2024-05-01)".
std::string VersionLine(std::string_view program);

}  // namespace qv
