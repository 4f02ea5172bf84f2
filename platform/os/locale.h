#pragma once

#include <string>

namespace qv {

// The user's message locale as the environment names it (LC_ALL, then LC_MESSAGES, then LANG),
// e.g. "zh_CN.UTF-8"; empty when none is set.
std::string SystemLocaleName();

}  // namespace qv
