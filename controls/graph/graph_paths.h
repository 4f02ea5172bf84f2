#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRegion>

#include <span>
#include <vector>

#include "controls/graph/graph_geometry.h"

// The outlines the response graph draws: a curve reduced to the points where it changes, the
// shaded area under the selected point's curve, and cardinal curves as Bézier paths.

namespace qv::graph {

// The points of a curve (pixels relative to the 0 dB line, one per plot column): the first
// column, every later column whose y differs from the last point taken, and the last column,
// so that flat stretches become straight lines to the next change. Empty for an empty curve.
std::vector<QPointF> CurvePoints(std::span<const int> curve, int left, int zeroLine);

// The area shaded for the selected point: `outline` is drawn as an open curve, `fill` filled as
// a closed one. Both are empty when the area is not drawn (a crossover curve of fewer than three
// points).
struct ShadedArea {
    std::vector<QPointF> outline;
    std::vector<QPointF> fill;
};
// `point` 0 is the high-pass filter (the area reaches down from the curve on the left side),
// 1 the low-pass filter (on the right side), anything else a band (between curve and 0 dB line).
ShadedArea ShadedAreaOf(int point, std::span<const QPointF> curvePoints, const GraphRect& plot,
                        int zeroLine);

// A cardinal curve through `points` with the given tension as cubic Bézier segments (tension 0
// gives straight lines); a closed curve also runs from the last point back to the first.
QPainterPath CardinalPath(std::span<const QPointF> points, double tension, bool closed);

// The same curve as a polygon: each Bézier segment becomes as many straight pieces as keep them
// within `tolerance` pixels of it (a short segment of a dense curve stays one piece). Filled, it
// covers what the path covers, without the cost of a path of hundreds of tiny Bézier segments.
std::vector<QPointF> CardinalPolygon(std::span<const QPointF> points, double tension, bool closed,
                                     double tolerance = 0.25);

// The pixels a line through `points` (closed: back to the first point as well) reaches within
// `margin` pixels, and everything between its pieces in each column: what a stroke of the line or
// a fill of the closed shape may change. It is given as one rectangle per run of `chunk` columns,
// so it follows a curve across the plot instead of covering the curve's whole bounding box.
QRegion ColumnReach(std::span<const QPointF> points, bool closed, double margin, const QRect& clip,
                    int chunk = 32);

}  // namespace qv::graph
