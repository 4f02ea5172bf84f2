#include "dsp/crossover_sections.h"

#include <array>
#include <initializer_list>

namespace qv::curves {
namespace {

// Q² of the second-order sections as the processor holds them. Its high-pass and low-pass
// designs were tabulated separately and differ in the last digits; both are kept as they are.
namespace hp {
constexpr double kQ0707 = 0.4999996657;   // Q ≈ 0.7071, Butterworth pair of the 12 dB/Oct slope
constexpr double kBessel = 0.3333335914;  // Q ≈ 0.5774
constexpr double kQ1 = 0.9999984092;
constexpr double kBw24High = 1.707110777;  // Q ≈ 1.3066
constexpr double kBw24Low = 0.2928935505;  // Q ≈ 0.5412
constexpr double kBw36Low = 0.2679492939;
constexpr double kBw36High = 3.732050178;
constexpr double kBw48[] = {0.2598915843, 0.3616155671, 0.8099567701, 6.568551974};
}  // namespace hp

namespace lp {
constexpr double kQ0707 = 0.5000535259;
constexpr double kBessel = 0.3334087352;
constexpr double kQ1 = 0.9995179602;
constexpr double kBw24High = 1.707599409;
constexpr double kBw24Low = 0.2928288346;
constexpr double kBw36Low = 0.2679015872;
constexpr double kBw36High = 3.730422562;
constexpr double kBw48[] = {0.2599596758, 0.3616604343, 0.8101784345, 6.571455971};
}  // namespace lp

// The 30 and 42 dB/Oct Butterworth pairs are the same for both filters.
constexpr double kBw30High = 2.618033989;
constexpr double kBw30Low = 0.3819660113;
constexpr double kBw42[] = {5.04891734, 0.6431041321, 0.3079785284};

constexpr int kMaxStages = 4;

struct Cascade {
    std::array<CrossoverStage, kMaxStages> stages{};
    int size = 0;

    constexpr Cascade(std::initializer_list<CrossoverStage> list) {
        for (const CrossoverStage& stage : list) stages[size++] = stage;
    }
};

struct Row {
    int highPassCode;  // the low-pass code is one more
    Cascade highPass;
    Cascade lowPass;
};

constexpr CrossoverStage Hp1(int count = 1) {
    return {SectionKind::HP1, 0.0, count};
}
constexpr CrossoverStage Lp1(int count = 1) {
    return {SectionKind::LP1, 0.0, count};
}
constexpr CrossoverStage Hp2(double p, int count = 1) {
    return {SectionKind::HP2, p, count};
}
constexpr CrossoverStage Lp2(double p, int count = 1) {
    return {SectionKind::LP2, p, count};
}

// The 6 dB/Oct and "OFF" rows stand for all three filter types; they are listed under their
// Butterworth codes.
constexpr Row kRows[] = {
    // 6 dB/Oct
    {40, {Hp1()}, {Lp1()}},
    // 12 dB/Oct: Butterworth, Bessel, Linkwitz-Riley
    {8, {Hp2(hp::kQ0707)}, {Lp2(lp::kQ0707)}},
    {10, {Hp2(hp::kBessel)}, {Lp2(lp::kBessel)}},
    {12, {Hp1(2)}, {Lp1(2)}},
    // 18 dB/Oct
    {14, {Hp1(), Hp2(hp::kQ1)}, {Lp1(), Lp2(lp::kQ1)}},
    {16, {Hp1(), Hp2(hp::kBessel)}, {Lp1(), Lp2(lp::kBessel)}},
    {18, {Hp1(), Hp2(hp::kQ0707)}, {Lp1(), Lp2(lp::kQ0707)}},
    // 24 dB/Oct
    {20, {Hp2(hp::kBw24High), Hp2(hp::kBw24Low)}, {Lp2(lp::kBw24High), Lp2(lp::kBw24Low)}},
    {22, {Hp2(hp::kBessel, 2)}, {Lp2(lp::kBessel, 2)}},
    {24, {Hp2(hp::kQ0707, 2)}, {Lp2(lp::kQ0707, 2)}},
    // 30 dB/Oct
    {46, {Hp1(), Hp2(kBw30High), Hp2(kBw30Low)}, {Lp1(), Lp2(kBw30High), Lp2(kBw30Low)}},
    {48, {Hp1(), Hp2(hp::kBessel, 2)}, {Lp1(), Lp2(lp::kBessel, 2)}},
    {50, {Hp1(), Hp2(hp::kQ0707), Hp2(hp::kQ1)}, {Lp1(), Lp2(lp::kQ0707), Lp2(lp::kQ1)}},
    // 36 dB/Oct
    {52,
     {Hp2(hp::kBw36Low), Hp2(hp::kQ0707), Hp2(hp::kBw36High)},
     {Lp2(lp::kBw36Low), Lp2(lp::kQ0707), Lp2(lp::kBw36High)}},
    {54, {Hp2(hp::kBessel, 3)}, {Lp2(lp::kBessel, 3)}},
    {56, {Hp1(2), Hp2(hp::kQ1, 2)}, {Lp1(2), Lp2(lp::kQ1, 2)}},
    // 42 dB/Oct
    {58,
     {Hp1(), Hp2(kBw42[0]), Hp2(kBw42[1]), Hp2(kBw42[2])},
     {Lp1(), Lp2(kBw42[0]), Lp2(kBw42[1]), Lp2(kBw42[2])}},
    {60, {Hp1(), Hp2(hp::kBessel, 3)}, {Lp1(), Lp2(lp::kBessel, 3)}},
    {62,
     {Hp1(), Hp2(hp::kQ1), Hp2(hp::kBw24High), Hp2(hp::kBw24Low)},
     {Lp1(), Lp2(lp::kQ1), Lp2(lp::kBw24High), Lp2(lp::kBw24Low)}},
    // 48 dB/Oct
    {26,
     {Hp2(hp::kBw48[0]), Hp2(hp::kBw48[1]), Hp2(hp::kBw48[2]), Hp2(hp::kBw48[3])},
     {Lp2(lp::kBw48[0]), Lp2(lp::kBw48[1]), Lp2(lp::kBw48[2]), Lp2(lp::kBw48[3])}},
    {28, {Hp2(hp::kBessel, 4)}, {Lp2(lp::kBessel, 4)}},
    {30,
     {Hp2(hp::kBw24High), Hp2(hp::kBw24Low), Hp2(hp::kBw24High), Hp2(hp::kBw24Low)},
     {Lp2(lp::kBw24High), Lp2(lp::kBw24Low), Lp2(lp::kBw24High), Lp2(lp::kBw24Low)}},
    // "OFF"
    {64, {}, {}},
};

// Codes whose row is shared by the three filter types.
constexpr int kFirstSixDbCode = 40;
constexpr int kLastSixDbCode = 45;
constexpr int kFirstOffCode = 64;
constexpr int kLastOffCode = 69;

int RowCode(int code) {
    const bool lowPass = !IsHighPassCode(code);
    if (code >= kFirstSixDbCode && code <= kLastSixDbCode) return kFirstSixDbCode + lowPass;
    if (code >= kFirstOffCode && code <= kLastOffCode) return kFirstOffCode + lowPass;
    return code;
}

}  // namespace

std::optional<std::span<const CrossoverStage>> CrossoverStages(int code) {
    const int rowCode = RowCode(code);
    const bool lowPass = !IsHighPassCode(rowCode);
    for (const Row& row : kRows) {
        if (row.highPassCode + lowPass != rowCode) continue;
        const Cascade& cascade = lowPass ? row.lowPass : row.highPass;
        return std::span<const CrossoverStage>(cascade.stages.data(), cascade.size);
    }
    return std::nullopt;
}

}  // namespace qv::curves
