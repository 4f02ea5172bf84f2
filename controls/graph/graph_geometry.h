#pragma once

// Where things lie on the response graph: the plot rectangle inside the client area, the 0 dB
// line, the logarithmic frequency axis and the gain axis.
//
// A point's x counts pixels from the plot's left edge; its y counts pixels from the 0 dB line,
// positive downward. Gains are tenths of a decibel.

namespace qv::graph {

// Left, top, right and bottom edges; right and bottom lie just outside the area.
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const GraphRect&) const = default;
};

// The margins of the plot leave room for the gain labels (left) and the frequency labels (bottom).
GraphRect PlotRectOf(const GraphRect& client);

// The 0 dB line lies a third of the way down the plot (+12 dB above it, -24 dB below); the
// exact row and the whole row the drawing uses.
double ZeroLineExact(const GraphRect& plot);
int ZeroLine(const GraphRect& plot);

// The frequency axis over `width` columns, 19 Hz at column 0 to 20 kHz at column `width`.
// A frequency that is not positive sits at column 0.
int XOfFrequency(double hz, int width);
double FrequencyOfX(double x, int width);

// The y of a gain in a plot `plotHeight` pixels high.
int YOfGain10(double gain10, int plotHeight);

}  // namespace qv::graph
