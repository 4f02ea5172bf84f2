#pragma once

// The fit's report as plain text: the range and what was fitted, each band the fit uses (and
// the crossovers when it chose them), the error before and after.

#include <string>

#include "eq_fit/fit.h"
#include "text/text_table.h"

namespace qv::eq_fit {

// `output` is the output's number as the user sees it (1 or 2).
std::string FormatFitReport(const FitResult& result, int output, int language = kEnglish);

}  // namespace qv::eq_fit
