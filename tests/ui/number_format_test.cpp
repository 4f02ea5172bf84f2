/*
 * Checks the two directions between numbers and displayed text: FormatNumber fills a printf-like
 * pattern with one value, and ReadLeadingNumber takes the number at the start of a text. Patterns
 * may come in forms that do not fit a single floating argument, and typed text may hold anything,
 * so much of the testing is on odd input. Neither direction may depend on the locale.
 */
#include "controls/number_format.h"

#include <clocale>
#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(NumberFormatTest, FormatsOneFloatingConversion) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    for (const auto& c : {Case{"MainVOL:%0.0f", 37.4, "MainVOL:37"},
                          Case{"%0.1f dBu", -30.0, "-30.0 dBu"}, Case{"%0.0fdb", 15.0, "15db"},
                          Case{"%5.0f %%", 42.0, "   42 %"}, Case{"%-+6.2e", 1.5, "+1.50e+00"}}) {
        EXPECT_EQ(FormatNumber(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text))
            << c.pattern;
    }
}

// Exactly one floating conversion is accepted. "%*.1f" would also take its width from an argument,
// two conversions need two values, and "100%" ends in an unfinished one.
TEST(NumberFormatTest, PatternsThatWouldReadAMissingArgumentAreShownAsTheyStand) {
    for (const char* pattern : {"Gain", "%d", "%s", "%0.0f %0.0f", "%*.1f", "%lf", "%", "100%"}) {
        EXPECT_FALSE(IsNumberPattern(QString::fromUtf8(pattern))) << pattern;
        EXPECT_EQ(FormatNumber(QString::fromUtf8(pattern), 1.0), QString::fromUtf8(pattern));
    }
}

TEST(NumberFormatTest, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that no longer fits, so "1.2.3" gives 1.2; with no
    // number at the start the result is 0.
    for (const auto& c :
         {Case{"-30.0", -30.0}, Case{"020.60", 20.6}, Case{"1.2.3", 1.2}, Case{"--5", 0.0},
          Case{"", 0.0}, Case{".", 0.0}, Case{"-", 0.0}, Case{"nan", 0.0}}) {
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    // 400 nines exceed the largest double, about 1.8e308, and the overflow gives infinity.
    EXPECT_TRUE(std::isinf(ReadLeadingNumber(QString(400, QLatin1Char('9')))));
}

// The entry fields hand typed text over as it stands: hexadecimal, exponents and "INF" read as the
// C library reads them, and a comma is no decimal point whatever the locale.
TEST(NumberFormatTest, ReadsLikeTheCLibraryButNeverNan) {
    struct Case {
        std::string_view text;
        double value;
    };
    const Case cases[] = {
        {"1019", 1019}, {"  -3.5", -3.5}, {"5.5DB", 5.5}, {"1E3", 1000},
        {"0X10", 16},   {"+.5", 0.5},     {"", 0},        {"ABC", 0},
        {"NAN", 0},     {"-NAN(1)", 0},   {"1,5", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
    EXPECT_EQ(ReadLeadingNumber(std::string_view("INF")), HUGE_VAL);
}

// Texts are read back as numbers, so a decimal-comma locale must not leak into them.
TEST(NumberFormatTest, DecimalPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    // A failed setlocale changes nothing, so the skip has no locale to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    EXPECT_EQ(FormatNumber(QStringLiteral("%0.1f"), 20.6), QStringLiteral("20.6"));
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(QStringLiteral("20.6")), 20.6);
    // The locale belongs to the whole process. The checks above are EXPECTs, so this line is
    // reached even when they fail.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace qv
