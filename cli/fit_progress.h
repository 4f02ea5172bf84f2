#pragma once

// Runs a fit (or a refit) on a thread of its own while the command's thread watches it: after
// half a second a progress bar shows on standard error when it is a terminal, and SIGINT or
// SIGTERM cancels the fit.

#include <functional>

#include "eq_fit/ladder_search.h"

namespace qv {

struct CliContext;

// `label` is the bar's text ("Fitting"). False when a signal cancelled the work; `work` must
// then have stopped (it watches control.cancel).
bool RunFitWithProgress(const std::function<void(eq_fit::FitControl& control)>& work,
                        const char* label, bool quiet, CliContext& context);

}  // namespace qv
