/*
 * Checks FormatBandField in its two modes, one writing a fixed count of decimals, the other
 * cutting the text to a width in characters.
 */
#include "controls/band/band_field_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(BandFieldTextTest, FormatsCutsAndDropsAFinalPoint) {
    struct Case {
        int field;
        double value;
        int digits;
        int mode;
        const char* text;
    };
    // In cut mode 1234.5 leaves "1234." within five characters, and the bare point goes too. 99.96
    // is rounded to 100.0 before the cut, and width 0 gives empty text.
    const Case cases[] = {
        {0, -3.5, 1, kBandFieldDecimals, "-3.5"}, {0, 0.05, 1, kBandFieldDecimals, "0.1"},
        {0, 12, 1, kBandFieldDecimals, "12.0"},   {1, 99.96, 5, kBandFieldCut, "100.0"},
        {1, 1234.5, 5, kBandFieldCut, "1234"},    {1, 19593, 5, kBandFieldCut, "19593"},
        {1, 123456, 5, kBandFieldCut, "12345"},   {2, 0.4, 4, kBandFieldCut, "0.40"},
        {2, 128, 4, kBandFieldCut, "128"},        {2, 10.1, 4, kBandFieldCut, "10.1"},
        {2, 1.06, 4, kBandFieldCut, "1.06"},      {2, 5, 0, kBandFieldCut, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatBandField(c.field, c.value, c.digits, c.mode), c.text)
            << c.field << " " << c.value;
    }
}

}  // namespace
}  // namespace qv
