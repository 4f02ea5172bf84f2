/*
 * Checks that RefitPlan betters an import plan by choosing its bands together, where snapping
 * treats each filter alone. Plan reads EQ text into a snapped plan; RefitPlan then changes that
 * plan in place and returns whether it did.
 */
#include "eq_fit/refit.h"

#include <gtest/gtest.h>

#include <string>

#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/snapping.h"
#include "tests/eq_fit/synthetic.h"

namespace qv::eq_fit {
namespace {

namespace eqx = eq_exchange;

eqx::ImportPlan Plan(const std::string& text) {
    const eqx::ReadResult read = eqx::ReadEqText(text);
    // EXPECT, since ASSERT's bare return does not compile in a function that returns a value.
    EXPECT_TRUE(read.ok);
    return eqx::PlanImport(read.eq);
}

TEST(RefitTest, BeatsSnappingFilterByFilter) {
    for (const test::AutoEqFile& c : test::AutoEqFiles()) {
        eqx::ImportPlan plan = Plan(c.text);
        // Must be read first: the refit overwrites fidelity and moves this figure to
        // snappedFidelity.
        const double snapped = plan.fidelity.db;
        ASSERT_TRUE(RefitPlan(plan)) << c.what;
        EXPECT_LT(plan.fidelity.db, c.atMost) << c.what << " from " << snapped;
        EXPECT_LT(plan.fidelity.db, snapped / 3) << c.what;
        ASSERT_TRUE(plan.snappedFidelity);
        EXPECT_EQ(plan.snappedFidelity->db, snapped);
        // Snapping a value already on a ladder returns it unchanged, so equality proves the refit
        // stayed on the ladders.
        for (const eqx::Band& band : plan.bands) {
            EXPECT_EQ(eqx::SnapFrequency(band.frequency).value, band.frequency);
            EXPECT_EQ(eqx::SnapQ(band.q).value, band.q);
            EXPECT_EQ(eqx::SnapGain(band.gainDb).value, band.gainDb);
        }
        const std::string report = eqx::FormatImportReport(plan, 1);
        EXPECT_NE(report.find("refitted jointly"), std::string::npos) << report;
    }
}

// Filters already on the ladders measure 0 dB: there is nothing to better, and the plan stays.
TEST(RefitTest, KeepsAPlanItCannotBetter) {
    eqx::ImportPlan plan = Plan("Filter 1: ON PK Fc 1050 Hz Gain -3.0 dB Q 1.40\n");
    const eqx::ImportPlan before = plan;
    EXPECT_FALSE(RefitPlan(plan));
    EXPECT_EQ(plan.bands, before.bands);
    EXPECT_EQ(plan.fidelity.db, 0);
    EXPECT_FALSE(plan.snappedFidelity);
}

}  // namespace
}  // namespace qv::eq_fit
