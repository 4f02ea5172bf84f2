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

// Peaking, high shelf (shape 5) or low shelf (shape 6) band with gain in dB.
Section BandSection(int shape, double frequency, double gainDb, double q);

// Column frequencies and angles of a plot W columns wide, computed once per size.
class ColumnTable {
  public:
    explicit ColumnTable(int width = 0);
    int Width() const;
    double Frequency(int column) const;
    double Omega(int column) const;
    // ... (precomputed e^{jω}, e^{2jω} as the implementation needs)
};

double DbToPixels(double db, double plotHeight);  // positive downward

// The graph's curves: out.size() == table.Width().
void CrossoverCurve(const ColumnTable& table, double plotHeight, int code, double frequency,
                    std::span<double> out);
void BandCurve(const ColumnTable& table, double plotHeight, int shape, double x, double y,
               double q, std::span<double> out);

}  // namespace qv::curves
