/*
 * Converts between client pixels, frequencies and gains for the response graph, with margins and
 * gain scale fixed here and the frequency axis delegated to the curve code.
 */
#include "controls/graph/graph_geometry.h"

#include <cmath>
#include <cstdlib>

#include "dsp/filter_curves.h"

namespace qv::graph {

namespace {

constexpr int kMarginLeft = 30;
constexpr int kMarginTop = 10;
constexpr int kMarginRight = 18;
constexpr int kMarginBottom = 18;
constexpr double kGainRange = curves::kGmax - curves::kGmin;

}  // namespace

GraphRect PlotRectOf(const GraphRect& client) {
    return {client.left + kMarginLeft, client.top + kMarginTop, client.right - kMarginRight,
            client.bottom - kMarginBottom};
}

double ZeroLineExact(const GraphRect& plot) {
    return std::abs(curves::kGmax) * static_cast<double>(plot.Height()) / kGainRange + plot.top;
}

int ZeroLine(const GraphRect& plot) {
    return static_cast<int>(std::trunc(ZeroLineExact(plot)));
}

// The curves are evaluated on the same axis, so a marker's column holds its band's centre.
int XOfFrequency(double hz, int width) {
    return curves::PlotColumn(hz, width);
}

double FrequencyOfX(double x, int width) {
    return curves::PlotFrequency(x, width);
}

int YOfGain10(double gain10, int plotHeight) {
    // Negated because y grows downward: 60 tenths in 300 rows gives -50.
    return -static_cast<int>(std::trunc(gain10 * plotHeight / kGainRange));
}

}  // namespace qv::graph
