#include "dsp/filter_curves.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dsp/crossover_sections.h"
#include "dsp/wider_copy.h"

namespace qv::curves {
namespace {

// log10(Fmax / Fmin), the decades the frequency axis spans.
double LogSpan() {
    static const double span = std::log10(kFmax / kFmin);
    return span;
}

double AngleOf(double frequency) {
    return frequency * kTwoPi / kSampleRate;
}

Section Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// 1 − cos ω, computed as 2 sin²(ω/2) so that it keeps its precision at the lowest columns,
// where cos ω is within a few millionths of 1.
double VersineOf(double omega) {
    const double half = std::sin(omega / 2);
    return 2 * half * half;
}

// |H|² of a section as the ratio of two quadratics in the versine u = 1 − cos ω:
// |b0 + b1 e^{-jω} + b2 e^{-2jω}|² = (b0 + b1 + b2)² − (2 (b0 b1 + b1 b2) + 8 b0 b2) u
// + 4 b0 b2 u², and the same for 1, a1, a2. Four products, four sums and one quotient per
// column; the value at ω = 0, (b0 + b1 + b2)², is exact for the high-pass sections (0), so their
// deep stop band keeps its precision.
struct SectionPower {
    double numAt0, numU, numU2;
    double denAt0, denU, denU2;
};

SectionPower PowerOf(const Section& s) {
    const double num0 = s.b0 + s.b1 + s.b2;
    const double den0 = 1 + s.a1 + s.a2;
    return {num0 * num0,
            2 * (s.b0 * s.b1 + s.b1 * s.b2) + 8 * s.b0 * s.b2,
            4 * s.b0 * s.b2,
            den0 * den0,
            2 * (s.a1 + s.a1 * s.a2) + 8 * s.a2,
            4 * s.a2};
}

double PowerAt(const SectionPower& p, double u) {
    const double num = (p.numU2 * u - p.numU) * u + p.numAt0;
    const double den = (p.denU2 * u - p.denU) * u + p.denAt0;
    return num / den;
}

// log10 of a positive normal float in double precision, written without calls or branches so
// that a loop over it vectorises: m = 2^e × x with x in [√½, √2), and
// ln x = 2 atanh(s) = 2 (s + s³/3 + s⁵/5 + ...) with s = (x − 1) / (x + 1), |s| < 0.1716.
// `Terms` terms of the series leave a relative error under z^Terms / ((2 Terms + 1)(1 − z)),
// z = s² < 0.02944: 1.3e-12 for 7 terms, under 1e-15 for 11.
template <int Terms>
double Log10OfNormalFloatWith(float m) {
    constexpr double kLn2 = 0.69314718055994530942;
    constexpr double kLog10OfE = 0.43429448190325182765;
    constexpr std::uint32_t kBitsOfSqrtHalf = 0x3F3504F3;
    constexpr int kMantissaBits = 23;
    // Unsigned until the exponent is taken, so that any bits (the caller's NaNs too) stay defined.
    const auto bits = std::bit_cast<std::uint32_t>(m);
    const auto e = static_cast<std::int32_t>(bits - kBitsOfSqrtHalf) >> kMantissaBits;
    const double x = std::bit_cast<float>(bits - (static_cast<std::uint32_t>(e) << kMantissaBits));
    const double s = (x - 1) / (x + 1);
    const double z = s * s;
    double series = 1.0 / (2 * Terms - 1);
    for (int k = Terms - 2; k >= 0; --k) series = series * z + 1.0 / (2 * k + 1);
    return (e * kLn2 + 2 * s * series) * kLog10OfE;
}

// The accurate form: its error lies far below the float step the result is rounded to.
double Log10OfNormalFloat(float m) {
    return Log10OfNormalFloatWith<11>(m);
}

// The quick form, for the column loops: its relative error (under 1.3e-12, plus a few roundings)
// is at most 2^15 units in the last place of the double, so it rounds to the same float as the
// accurate form unless it lies that close to the midpoint between two floats.
double QuickLog10OfNormalFloat(float m) {
    return Log10OfNormalFloatWith<7>(m);
}

// Whether rounding y to float might go the other way for a value within 2^15 units in the last
// place of y: the 29 bits a float drops are that close to half of their range.
bool NearFloatMidpoint(double y) {
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;
    constexpr std::int64_t kHalf = std::int64_t{1} << 28;
    constexpr std::int64_t kMargin = std::int64_t{1} << 15;
    const auto low = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(y) & kDropped);
    const std::int64_t distance = low - kHalf;
    return (distance < kMargin) & (distance > -kMargin);
}

bool IsPositiveNormal(float m) {
    return m >= std::numeric_limits<float>::min() && m <= std::numeric_limits<float>::max();
}

// log10 of any float magnitude: zero, subnormal, infinite and NaN magnitudes are left to the C
// library.
double Log10OfFloat(float m) {
    return IsPositiveNormal(m) ? Log10OfNormalFloat(m) : std::log10(static_cast<double>(m));
}

// The processor's software takes the square root and the logarithm of |H|² in single precision:
// the level is 20 times the float nearest to log10 of the float magnitude.
double LevelOfLog10(double log10) {
    return 20.0 * static_cast<float>(log10);
}

float MagnitudeOf(double power) {
    return std::sqrt(static_cast<float>(power));
}


// Adds `count` times the section's level to every column, a block of columns at a time: the
// magnitudes and their logarithms are computed in loops without calls, which vectorise; the few
// logarithms the quick form cannot round with certainty (and magnitudes that are no positive
// normal float) are computed again one by one. Where the processor has AVX-512 or AVX2 a wider
// copy is chosen at load time; every copy gives the same bits, as every step is a correctly
// rounded operation and products are never fused into FMAs.
QV_WIDER_COPY void AddLevels(const ColumnTable& table, const Section& section, int count,
                             std::span<double> out) {
    constexpr std::size_t kBlock = 256;
    const std::size_t n = std::min<std::size_t>(table.Width(), out.size());
    const double* versine = table.Versine().data();
    const SectionPower power = PowerOf(section);
    float magnitude[kBlock];
    double log10[kBlock];
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t size = std::min(kBlock, n - start);
        for (std::size_t i = 0; i < size; ++i) {
            magnitude[i] = MagnitudeOf(PowerAt(power, versine[start + i]));
        }
        int recheck = 0;
        for (std::size_t i = 0; i < size; ++i) {
            log10[i] = QuickLog10OfNormalFloat(magnitude[i]);
            // Bitwise operators, so that the loop has no branch and vectorises.
            recheck |= static_cast<int>(magnitude[i] < std::numeric_limits<float>::min()) |
                       static_cast<int>(!(magnitude[i] <= std::numeric_limits<float>::max())) |
                       static_cast<int>(NearFloatMidpoint(log10[i]));
        }
        if (recheck != 0) {
            for (std::size_t i = 0; i < size; ++i) {
                if (!IsPositiveNormal(magnitude[i]) || NearFloatMidpoint(log10[i])) {
                    log10[i] = Log10OfFloat(magnitude[i]);
                }
            }
        }
        for (std::size_t i = 0; i < size; ++i) out[start + i] += count * LevelOfLog10(log10[i]);
    }
}

// A = 10^(G/40) for a gain of G dB.
double AmplitudeOf(double gainDb) {
    return std::pow(10.0, gainDb / 40);
}

Section BandSectionFromAmplitude(int shape, double frequency, double a, double q) {
    const double w0 = AngleOf(frequency);
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    if (shape == kShapeHighShelf || shape == kShapeLowShelf) {
        const double beta = std::sqrt(a) / std::min(q, kShelfMaxQ);
        const double m = beta * s;
        if (shape == kShapeHighShelf) {
            return Normalised(a * ((a + 1) + (a - 1) * c + m), -2 * a * ((a - 1) + (a + 1) * c),
                              a * ((a + 1) + (a - 1) * c - m), (a + 1) - (a - 1) * c + m,
                              2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - m);
        }
        return Normalised(a * ((a + 1) - (a - 1) * c + m), 2 * a * ((a - 1) - (a + 1) * c),
                          a * ((a + 1) - (a - 1) * c - m), (a + 1) + (a - 1) * c + m,
                          -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - m);
    }
    const double alpha = s / (2 * q);
    return Normalised(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

// A band at 0 dB has equal numerator and denominator for every shape, frequency and Q, so it is
// exactly flat; it is not designed at all, which also keeps a Q of 0 from dividing by zero.
void SetBandLevels(const ColumnTable& table, int shape, double frequency, double amplitude,
                   double q, std::span<double> out) {
    std::fill(out.begin(), out.end(), 0.0);
    if (amplitude == 1.0) return;
    AddLevels(table, BandSectionFromAmplitude(shape, frequency, amplitude, q), 1, out);
}

double PixelsOf(double db, double plotHeight) {
    return db * plotHeight * -10.0 / (kGmax - kGmin);
}

// A quotient per column: the wider copies take eight or four columns at a time.
QV_WIDER_COPY void ToPixels(double plotHeight, std::span<double> values) {
    for (double& value : values) value = PixelsOf(value, plotHeight);
}

}  // namespace

double PlotFrequency(double column, int width) {
    if (width <= 0) return kFmin;
    return kFmin * std::pow(10.0, column / width * LogSpan());
}

int PlotColumn(double frequency, int width) {
    if (!(frequency > 0)) return 0;
    return static_cast<int>(std::trunc(std::log10(frequency / kFmin) / LogSpan() * width));
}

Section DesignSection(SectionKind kind, double frequency, double p) {
    const double w0 = AngleOf(frequency);
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    switch (kind) {
        case SectionKind::HP2: {
            const double alpha = s / (2 * std::sqrt(p));
            return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
        }
        case SectionKind::LP2: {
            const double alpha = s / (2 * std::sqrt(p));
            return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
        }
        case SectionKind::HP1: {
            const double g = c / (1 + s);
            return {(1 + g) / 2, -(1 + g) / 2, 0, -g, 0};
        }
        case SectionKind::LP1: {
            const double g = c / (1 + s);
            return {(1 - g) / 2, (1 - g) / 2, 0, -g, 0};
        }
    }
    return {};
}

double SectionLevel(const Section& section, double omega) {
    const float magnitude = MagnitudeOf(PowerAt(PowerOf(section), VersineOf(omega)));
    return LevelOfLog10(Log10OfFloat(magnitude));
}

std::vector<Section> CrossoverSections(int code, double frequency, bool* known) {
    const std::optional<std::span<const CrossoverStage>> stages = CrossoverStages(code);
    if (known != nullptr) *known = stages.has_value();
    std::vector<Section> sections;
    if (!stages) return sections;
    for (const CrossoverStage& stage : *stages) {
        const Section section = DesignSection(stage.kind, frequency, stage.p);
        sections.insert(sections.end(), stage.count, section);
    }
    return sections;
}

bool IsKnownCrossoverCode(int code) {
    return CrossoverStages(code).has_value();
}

Section BandSection(int shape, double frequency, double gainDb, double q) {
    return BandSectionFromAmplitude(shape, frequency, AmplitudeOf(gainDb), q);
}

ColumnTable::ColumnTable(int width) {
    if (width <= 0) return;
    for (int i = 0; i < width; ++i) Add(PlotFrequency(i, width));
}

ColumnTable::ColumnTable(std::span<const double> frequencies) {
    for (double frequency : frequencies) Add(frequency);
}

void ColumnTable::Add(double frequency) {
    const double omega = AngleOf(frequency);
    m_frequency.push_back(frequency);
    m_omega.push_back(omega);
    m_versine.push_back(VersineOf(omega));
}

int ColumnTable::Width() const {
    return static_cast<int>(m_frequency.size());
}

double ColumnTable::Frequency(int column) const {
    return m_frequency[column];
}

double ColumnTable::Omega(int column) const {
    return m_omega[column];
}

double DbToPixels(double db, double plotHeight) {
    return PixelsOf(db, plotHeight);
}

void AddSectionLevels(const ColumnTable& table, const Section& section, int count,
                      std::span<double> out) {
    AddLevels(table, section, count, out);
}

bool CrossoverIsFlat(int code, double frequency) {
    const std::optional<std::span<const CrossoverStage>> stages = CrossoverStages(code);
    if (!stages || stages->empty()) return true;
    // Written so that a NaN frequency counts as out of range.
    if (!(frequency >= kCrossoverMinFreq)) return true;
    return IsHighPassCode(code) ? frequency > kCrossoverMaxFreq : frequency >= kCrossoverMaxFreq;
}

void CrossoverLevels(const ColumnTable& table, int code, double frequency, std::span<double> out) {
    std::fill(out.begin(), out.end(), 0.0);
    if (CrossoverIsFlat(code, frequency)) return;
    const std::span<const CrossoverStage> stages = *CrossoverStages(code);
    for (const CrossoverStage& stage : stages) {
        AddLevels(table, DesignSection(stage.kind, frequency, stage.p), stage.count, out);
    }
}

void BandLevels(const ColumnTable& table, int shape, double frequency, double gainDb, double q,
                std::span<double> out) {
    SetBandLevels(table, shape, frequency, AmplitudeOf(gainDb), q, out);
}

void CrossoverCurve(const ColumnTable& table, double plotHeight, int code, double frequency,
                    std::span<double> out) {
    CrossoverLevels(table, code, frequency, out);
    ToPixels(plotHeight, out);
}

void BandCurve(const ColumnTable& table, double plotHeight, int shape, double x, double y, double q,
               std::span<double> out) {
    const int width = table.Width();
    if (width == 0) return;
    const double frequency = PlotFrequency(x, width);
    // Tenths of a decibel below 0 dB. A plot of one pixel or less has no gain axis.
    const double pixelsPerTenth = (plotHeight - 1) / (kGmax - kGmin);
    const double tenthsBelow = pixelsPerTenth > 0 ? std::trunc(y / pixelsPerTenth) : 0.0;
    const double amplitude = std::pow(10.0, tenthsBelow / -400);
    SetBandLevels(table, shape, frequency, amplitude, q, out);
    ToPixels(plotHeight, out);
}

}  // namespace qv::curves
