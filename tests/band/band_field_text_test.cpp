#include "controls/band/band_field_text.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(BandFieldTextTest, ReadsLikeTheCLibraryButNeverNan) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1019", 1019}, {"  -3.5", -3.5}, {"5.5DB", 5.5}, {"1E3", 1000},
        {"0X10", 16},   {"+.5", 0.5},     {"", 0},        {"ABC", 0},
        {"NAN", 0},     {"-NAN(1)", 0},   {"1,5", 1},  // a comma is no decimal point, whatever the
                                                       // locale
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseBandField(c.text), c.value) << c.text;
    EXPECT_EQ(ParseBandField("INF"), HUGE_VAL);
}

}  // namespace
}  // namespace qv
