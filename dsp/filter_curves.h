#pragma once

// The response of the processor's filters, modelled as cascades of digital biquad sections at
// 48 kHz, evaluated at one frequency per plot column and converted into vertical pixels.
// Plain C++: the response graph draws these curves and qv418n-cli prints them.

#include <span>
#include <vector>

namespace qv::curves {

inline constexpr double kSampleRate = 48000.0;
inline constexpr double kTwoPi = 6.28318530717958;  // the processor's constant, a little under 2π
inline constexpr double kFmin = 19.0;
inline constexpr double kFmax = 20000.0;
inline constexpr int kGmax = 120;   // tenths of a decibel
inline constexpr int kGmin = -240;  // tenths of a decibel

// Corner frequencies that still give a crossover filter. Below the minimum the filter is off; a
// high-pass filter is also off above its maximum, a low-pass filter at its maximum and above.
inline constexpr double kCrossoverMinFreq = 20.0;
inline constexpr double kCrossoverMaxFreq = 20000.0;

// Band shapes that select a shelf; every other shape draws as peaking.
inline constexpr int kShapeHighShelf = 5;
inline constexpr int kShapeLowShelf = 6;

// Shelves do not get steeper than this Q.
inline constexpr double kShelfMaxQ = 2.0;

// The logarithmic frequency axis of a plot `width` columns wide: column 0 stands for Fmin and
// column `width` for Fmax. The frequency of a (possibly fractional) column; Fmin when the plot has
// no columns. The column table and a band's marker both use it, so the column under a marker
// holds exactly the band's centre frequency.
double PlotFrequency(double column, int width);
// The whole column a frequency falls in; a frequency that is not positive sits at column 0.
int PlotColumn(double frequency, int width);

enum class SectionKind { HP2, LP2, HP1, LP1 };

// b0..a2 normalised so that a0 = 1.
struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// p is Q squared for the second-order kinds and unused for the first-order ones.
Section DesignSection(SectionKind kind, double frequency, double p);

// Level in dB at angle omega (radians per sample); the magnitude passes through single
// precision exactly as the processor's own software computes it.
double SectionLevel(const Section& section, double omega);

// The sections a crossover code stands for; empty for the "OFF" codes 64..69 and for codes
// outside the table (known == false for those).
std::vector<Section> CrossoverSections(int code, double frequency, bool* known = nullptr);

// True for the codes of the crossover table, "OFF" codes included.
bool IsKnownCrossoverCode(int code);
// Even codes are high-pass codes, odd codes low-pass codes.
constexpr bool IsHighPassCode(int code) {
    return code % 2 == 0;
}

// Peaking, high shelf (shape 5) or low shelf (shape 6) band with gain in dB.
Section BandSection(int shape, double frequency, double gainDb, double q);

// Column frequencies and angles of a plot W columns wide, computed once per size, together with
// the versine 1 − cos ω of every column, from which a section's |H|² is a ratio of two
// quadratics: evaluating a curve needs no sine or cosine. Each quantity is held in an array of
// its own so that the evaluation loops vectorise.
class ColumnTable {
  public:
    // Column i of W stands for PlotFrequency(i, W).
    explicit ColumnTable(int width = 0);
    // One column for each of these frequencies, in this order.
    explicit ColumnTable(std::span<const double> frequencies);

    int Width() const;
    double Frequency(int column) const;
    double Omega(int column) const;

    // 1 − cos ω, one entry per column.
    std::span<const double> Versine() const { return m_versine; }

  private:
    void Add(double frequency);

    std::vector<double> m_frequency;
    std::vector<double> m_omega;
    std::vector<double> m_versine;
};

double DbToPixels(double db, double plotHeight);  // positive downward

// Engineering-unit forms: levels in dB at the table's frequencies (out.size() == table.Width()),
// from a crossover's code and corner frequency, or from a band's frequency, gain and Q as stored.
// A crossover that is off (frequency out of range, "OFF" code, code outside the table) is flat.
void CrossoverLevels(const ColumnTable& table, int code, double frequency, std::span<double> out);
void BandLevels(const ColumnTable& table, int shape, double frequency, double gainDb, double q,
                std::span<double> out);

// Adds `count` times the level of one section to every column (out.size() == table.Width()).
void AddSectionLevels(const ColumnTable& table, const Section& section, int count,
                      std::span<double> out);

// Whether CrossoverLevels gives a flat curve for this code and frequency.
bool CrossoverIsFlat(int code, double frequency);

// The graph's curves: out.size() == table.Width().
void CrossoverCurve(const ColumnTable& table, double plotHeight, int code, double frequency,
                    std::span<double> out);
// The band's centre frequency and gain come from its marker: x columns from the plot's left edge
// and y pixels below the 0 dB line.
void BandCurve(const ColumnTable& table, double plotHeight, int shape, double x, double y, double q,
               std::span<double> out);

}  // namespace qv::curves
