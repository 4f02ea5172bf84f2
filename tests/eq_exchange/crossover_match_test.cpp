/*
 * Checks how a cascade of requested filter sections becomes one of the processor's numbered
 * crossover codes. Sections() builds the cascade, MatchCrossover() returns a code and frequency or
 * a reason, and EnglishNote() turns that reason into text the tests can compare. Tables of cases
 * cover cascades that must match and ones that must not, and a last test checks the names given to
 * codes.
 */
#include "eq_exchange/crossover_match.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "eq_exchange/note_text.h"

namespace qv::eq_exchange {
namespace {

using ::testing::HasSubstr;

constexpr double kFirstOrder = 0;  // stands for a first-order section in the lists below

// A Q equal to kFirstOrder picks the first-order kind. The comparison is exact, which works
// because the lists pass the constant itself.
std::vector<RequestedFilter> Sections(std::initializer_list<double> qs, bool highPass,
                                      double frequency = 1000) {
    std::vector<RequestedFilter> sections;
    for (double q : qs) {
        RequestedFilter section;
        section.kind = q == kFirstOrder
                           ? (highPass ? FilterKind::kHighPass1 : FilterKind::kLowPass1)
                           : (highPass ? FilterKind::kHighPass : FilterKind::kLowPass);
        section.frequency = frequency;
        section.q = q;
        sections.push_back(section);
    }
    return sections;
}

TEST(CrossoverMatch, SectionsMakeUpTheCodeOfTheirCascade) {
    struct Case {
        std::initializer_list<double> qs;
        // A single section with Q 0.707 must give 8 as a high pass and 9 as a low pass.
        int highPassCode;  // the low-pass code is one more
    };
    const Case cases[] = {
        {{0.707}, 8},                            // Butterworth 12
        {{0.7}, 8},                              // written with one decimal: 1.0 % off
        {{0.5}, 12},                             // Linkwitz-Riley 12: a double real pole
        {{kFirstOrder, kFirstOrder}, 12},        // the same, as two first-order sections
        {{0.577}, 10},                           // Bessel 12
        {{kFirstOrder}, 40},                     // 6 dB/Oct: the Butterworth code of the three
        {{1.0, kFirstOrder}, 14},                // Butterworth 18, in any order
        {{0.707, 0.707}, 24},                    // Linkwitz-Riley 24
        {{0.5412, 1.3066}, 20},                  // Butterworth 24, in any order
        {{0.58, 0.58, 0.58, 0.58}, 28},          // Bessel 48
        {{1.3066, 0.5412, 0.5412, 1.3066}, 30},  // Linkwitz-Riley 48
        {{kFirstOrder, 0.618, 1.618}, 46},       // Butterworth 30
        {{0.5, 1.0, 1.0}, 56},                   // Linkwitz-Riley 36
        {{0.5098, 0.6013, 0.9, 2.5629}, 26},     // Butterworth 48
    };
    for (const Case& c : cases) {
        for (const bool highPass : {true, false}) {
            const CrossoverMatch match = MatchCrossover(Sections(c.qs, highPass), highPass);
            EXPECT_TRUE(match.matched) << c.highPassCode << ": " << EnglishNote(match.reason);
            EXPECT_EQ(match.code, c.highPassCode + (highPass ? 0 : 1));
            EXPECT_DOUBLE_EQ(match.frequency, 1000);
        }
    }
}

TEST(CrossoverMatch, SectionsOfNoCodeAreNotMatched) {
    struct Case {
        std::vector<RequestedFilter> sections;
        const char* reason;
    };
    // Together with the matches above, these cases bound the Q tolerance: 0.7 is 1.0 % off and
    // accepted, 0.69 is 2.4 % off and refused. Of three first-order sections, two are reported as
    // one section with Q 0.5 and the third stays first order.
    const Case cases[] = {
        {Sections({0.9}, true), "(Q 0.9) make up no high-pass crossover"},
        {Sections({0.69}, true), "(Q 0.69)"},  // 2.4 % from Butterworth
        {Sections({0.707, 0.707, 0.707}, false), "no low-pass crossover"},
        {Sections({kFirstOrder, kFirstOrder, kFirstOrder}, true), "(Q 0.5, first order)"},
        {[] {
             // Both Qs would make Linkwitz-Riley 24, so the 2 % difference in frequency is what
             // prevents the match.
             auto sections = Sections({0.707, 0.707}, true);
             sections[1].frequency = 1020;
             return sections;
         }(),
         "different corner frequencies (1000 Hz, 1020 Hz)"},
    };
    for (const Case& c : cases) {
        const bool highPass = IsHighPassKind(c.sections.front().kind);
        const CrossoverMatch match = MatchCrossover(c.sections, highPass);
        EXPECT_FALSE(match.matched) << c.reason;
        EXPECT_THAT(EnglishNote(match.reason), HasSubstr(c.reason));
    }
}

TEST(CrossoverMatch, DescribesEveryCode) {
    // Odd codes are low passes and share the name of the even code before them, so the text does
    // not tell the side. A number outside the known codes comes back as "code" and the number.
    EXPECT_EQ(DescribeCrossover(8), "Butterworth 12 dB/Oct");
    EXPECT_EQ(DescribeCrossover(23), "Bessel 24 dB/Oct");
    EXPECT_EQ(DescribeCrossover(30), "Linkwitz-Riley 48 dB/Oct");
    EXPECT_EQ(DescribeCrossover(43), "6 dB/Oct");
    EXPECT_EQ(DescribeCrossover(66), "off");
    EXPECT_EQ(DescribeCrossover(7), "code 7");
}

}  // namespace
}  // namespace qv::eq_exchange
