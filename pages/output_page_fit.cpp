// The output page's fit to a measurement: the fit dialog over the graph, and its result sent as
// the page's own items.
#include "controls/graph/response_graph.h"
#include "eq_exchange/output_eq.h"
#include "pages/eq_fit_dialog.h"
#include "pages/output_page.h"

namespace qv {

void OutputPage::FitToMeasurement() {
    if (!IsBuilt()) return;
    EqFitDialog dialog(this, PageNumber() + 1, JointIsOn(), ShownEq(), *graph_);
    if (!dialog.Run() || dialog.Result() == nullptr) return;
    const eq_exchange::OutputEq& eq = dialog.Result()->eq;
    std::vector<std::pair<int, std::int32_t>> values =
        eq_exchange::BandSlotValues(eq, PageNumber());
    if (dialog.AppliesCrossovers()) {
        for (const bool highPass : {true, false}) {
            const eq_exchange::Crossover& crossover = highPass ? eq.highPass : eq.lowPass;
            for (const auto& slot :
                 eq_exchange::CrossoverSlotValues(crossover, highPass, PageNumber())) {
                values.push_back(slot);
            }
        }
    }
    ApplySlots(values);
}

}  // namespace qv
