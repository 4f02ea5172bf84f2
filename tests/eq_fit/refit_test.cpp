#include "eq_fit/refit.h"

#include <gtest/gtest.h>

#include <string>

#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/snapping.h"

namespace qv::eq_fit {
namespace {

namespace eqx = eq_exchange;

eqx::ImportPlan Plan(const std::string& text) {
    const eqx::ReadResult read = eqx::ReadEqText(text);
    EXPECT_TRUE(read.ok);
    return eqx::PlanImport(read.eq);
}

// Files as automatic-EQ tools write them: ten filters anywhere between the ladders' entries,
// shelves, and a narrow filter at 57 Hz that snapping moves by half a ladder step.
TEST(RefitTest, BeatsSnappingFilterByFilter) {
    struct Case {
        const char* what;
        std::string text;
        double atMost;  // the refit's figure
    };
    const Case cases[] = {
        {"headphone, shelves and peaks",
         "Preamp: -6.4 dB\nFilter 1: ON LSC Fc 105 Hz Gain 5.8 dB Q 0.70\n"
         "Filter 2: ON PK Fc 137 Hz Gain -3.1 dB Q 0.62\nFilter 3: ON PK Fc 1873 Hz Gain 3.9 dB "
         "Q 1.83\nFilter 4: ON PK Fc 3126 Hz Gain -4.6 dB Q 3.47\nFilter 5: ON PK Fc 5480 Hz "
         "Gain 5.7 dB Q 4.12\nFilter 6: ON PK Fc 6229 Hz Gain -2.3 dB Q 2.71\nFilter 7: ON PK Fc "
         "7911 Hz Gain -5.1 dB Q 5.26\nFilter 8: ON PK Fc 19.7 Hz Gain 1.2 dB Q 0.93\nFilter 9: "
         "ON PK Fc 231 Hz Gain -0.9 dB Q 1.37\nFilter 10: ON HSC Fc 10000 Hz Gain -3.4 dB Q 0.70\n",
         0.12},
        {"ten peaking filters",
         "Filter 1: ON PK Fc 24.3 Hz Gain 6.1 dB Q 0.53\nFilter 2: ON PK Fc 203 Hz Gain -2.7 dB "
         "Q 0.77\nFilter 3: ON PK Fc 1132 Hz Gain 1.4 dB Q 1.27\nFilter 4: ON PK Fc 2541 Hz Gain "
         "-3.9 dB Q 2.09\nFilter 5: ON PK Fc 3619 Hz Gain 6.3 dB Q 3.91\nFilter 6: ON PK Fc 4712 "
         "Hz Gain -2.2 dB Q 5.13\nFilter 7: ON PK Fc 6180 Hz Gain 3.2 dB Q 4.45\nFilter 8: ON PK "
         "Fc 8633 Hz Gain -7.8 dB Q 3.38\nFilter 9: ON PK Fc 11213 Hz Gain 2.5 dB Q 1.62\n"
         "Filter 10: ON PK Fc 15784 Hz Gain -4.4 dB Q 0.91\n",
         0.12},
        {"a narrow filter at 57 Hz",
         "Filter 1: ON PK Fc 57 Hz Gain -9.0 dB Q 12.0\nFilter 2: ON PK Fc 33 Hz Gain 4.5 dB "
         "Q 1.1\n",
         0.5},
    };
    for (const Case& c : cases) {
        eqx::ImportPlan plan = Plan(c.text);
        const double snapped = plan.fidelity.db;
        ASSERT_TRUE(RefitPlan(plan)) << c.what;
        EXPECT_LT(plan.fidelity.db, c.atMost) << c.what << " from " << snapped;
        EXPECT_LT(plan.fidelity.db, snapped / 3) << c.what;
        ASSERT_TRUE(plan.snappedFidelity);
        EXPECT_EQ(plan.snappedFidelity->db, snapped);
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
