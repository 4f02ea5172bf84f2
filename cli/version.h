#pragma once

#include <string>

namespace qv {

// "qv418n-cli 0.1.0 (built 2024-05-01)": the client's version and the day it was built.
std::string VersionText();

}  // namespace qv
