#pragma once

#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "controls/graph/graph_geometry.h"

// The value label the response graph shows beside one point.

namespace qv::graph {

// Crossovers show their frequency, or "F:OFF" where the filter is off; bands show frequency, Q
// and gain. Frequencies below 100 Hz keep one decimal.
QString ValueLabelText(int point, double hz, double q, int gain10);

// Where a label of `size` goes for the marker at `marker` (plot-relative x, y from the 0 dB
// line): below the marker, kept inside the plot's left and right edges, and moved above the
// marker when it would reach below the plot.
QRectF PlaceValueLabel(const QSizeF& size, QPoint marker, const GraphRect& plot, int zeroLine);

}  // namespace qv::graph
