#pragma once

// `eq import --refit`: rather than snapping each filter of an EQ file to the ladders on its own,
// the bands are searched jointly on the ladders against the response the whole file asks for,
// starting from the snapped ones; bands the file leaves free may help. The figure that counts is
// the import's fidelity figure (the largest difference), which the refit never makes worse: when
// it cannot better the snapping, the snapped plan stays.

#include "eq_exchange/eq_import.h"
#include "eq_fit/ladder_search.h"

namespace qv::eq_fit {

// Changes an ok plan's bands (and their outcomes, fidelity figures and notes of the refit);
// false when the snapped plan stays, also when cancelled.
bool RefitPlan(eq_exchange::ImportPlan& plan, FitControl* control = nullptr,
               int points = eq_exchange::kFidelityPoints);

}  // namespace qv::eq_fit
