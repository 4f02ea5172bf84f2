/*
 * Turns a curve of one value per plot column into shapes to draw, without keeping any state
 * between calls. CurvePoints thins the columns, and ShadedAreaOf wraps the thinned points into an
 * outline and a fill. Both cardinal functions get their Bézier segments from SegmentOf, so path
 * and polygon follow the same curve. ColumnReach works on any point list and tells which pixels a
 * drawing of it can touch.
 */
#include "controls/graph/graph_paths.h"

#include <algorithm>
#include <cmath>

namespace qv::graph {

std::vector<QPointF> CurvePoints(std::span<const int> curve, int left, int zeroLine) {
    std::vector<QPointF> points;
    const int width = static_cast<int>(curve.size());
    if (width == 0) return points;
    points.emplace_back(left, zeroLine + curve[0]);
    for (int i = 1; i <= width - 2; ++i) {
        const double y = zeroLine + curve[i];
        if (y != points.back().y()) points.emplace_back(left + i, y);
    }
    if (width > 1) points.emplace_back(left + width - 1, zeroLine + curve[width - 1]);
    return points;
}

// Curve points must already be in client pixels, as CurvePoints returns them. A band without curve
// points still gets the flat 0 dB line from edge to edge.
ShadedArea ShadedAreaOf(int point, std::span<const QPointF> curvePoints, const GraphRect& plot,
                        int zeroLine) {
    ShadedArea area;
    const double l = plot.left;
    const double r = plot.right;
    const double y0 = zeroLine;
    // Well below the plot, so that the area's lower edge is clipped away.
    const double below = 2.0 * plot.bottom;
    std::vector<QPointF>& list = area.outline;
    const std::size_t n = curvePoints.size();
    if (point == 0 || point == 1) {
        if (n < 3) return area;
        list.emplace_back(l, below);
        if (point == 0) {
            // The last curve point gives way to (r - 1, y0), so the outline returns to the 0 dB
            // line just before the right edge.
            list.insert(list.end(), curvePoints.begin(), curvePoints.end() - 1);
            list.emplace_back(r - 1, y0);
            list.emplace_back(r, y0);
            list.emplace_back(r, below);
        } else {
            list.emplace_back(l, y0);
            list.emplace_back(l + 1, y0);
            // Mirror image of the high-pass case: the first curve point is replaced by the two 0
            // dB points at the left edge.
            list.insert(list.end(), curvePoints.begin() + 1, curvePoints.end());
            list.emplace_back(curvePoints.back().x(), below);
        }
        list.emplace_back(l, below);
        area.fill = list;
        return area;
    }
    list.emplace_back(l, y0);
    list.insert(list.end(), curvePoints.begin(), curvePoints.end());
    list.emplace_back(r, y0);
    area.fill = list;
    // The fill repeats its first point to close along the 0 dB line; the open outline leaves that
    // side undrawn.
    area.fill.emplace_back(l, y0);
    return area;
}

namespace {

// Segment i of a cardinal curve through `points`: from point i to point i + 1, with its two
// Bézier control points.
struct CardinalSegment {
    QPointF from;
    QPointF control1;
    QPointF control2;
    QPointF to;
};

// For the open points (0,0), (6,0), (12,6) and tension 0.5, k is 1/6. Segment 0 has no earlier
// point, so point 0 stands in for it: control1 is (1,0) and control2 is (4,-1).
CardinalSegment SegmentOf(std::span<const QPointF> points, double tension, bool closed, int i) {
    const int n = static_cast<int>(points.size());
    // The neighbour of point i: wrapped around for a closed curve, held at the ends otherwise.
    auto at = [&](int j) -> QPointF {
        // The remainder keeps the sign of j, so n is added before the second one: j = -1 with n =
        // 5 gives 4, the last point.
        if (closed) return points[static_cast<std::size_t>(((j % n) + n) % n)];
        return points[static_cast<std::size_t>(j < 0 ? 0 : (j >= n ? n - 1 : j))];
    };
    // The tangent at point i is tension × (next − previous); a third of it places the Bézier
    // control points.
    const double k = tension / 3.0;
    const QPointF p1 = at(i);
    const QPointF p2 = at(i + 1);
    return {p1, p1 + k * (p2 - at(i - 1)), p2 - k * (at(i + 2) - p1), p2};
}

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
QPointF PointOn(const CardinalSegment& s, double t) {
    const double u = 1.0 - t;
    return u * u * u * s.from + 3 * u * u * t * s.control1 + 3 * u * t * t * s.control2 +
           t * t * t * s.to;
}

}  // namespace

QPainterPath CardinalPath(std::span<const QPointF> points, double tension, bool closed) {
    QPainterPath path;
    const int n = static_cast<int>(points.size());
    if (n == 0) return path;
    path.moveTo(points[0]);
    // A closed curve has one segment more, from the last point to point 0. A single open point has
    // none, and the path is just its start.
    const int segments = closed ? n : n - 1;
    if (tension == 0.0) {
        for (int i = 1; i <= segments; ++i) path.lineTo(points[i % n]);
        return path;
    }
    for (int i = 0; i < segments; ++i) {
        const CardinalSegment s = SegmentOf(points, tension, closed, i);
        path.cubicTo(s.control1, s.control2, s.to);
    }
    // The last segment already ends on point 0; closing makes a stroke join there instead of
    // ending in two caps.
    if (closed) path.closeSubpath();
    return path;
}

std::vector<QPointF> CardinalPolygon(std::span<const QPointF> points, double tension, bool closed,
                                     double tolerance) {
    std::vector<QPointF> polygon;
    const int n = static_cast<int>(points.size());
    if (n == 0) return polygon;
    polygon.reserve(points.size() + 16);
    polygon.push_back(points[0]);
    const int segments = closed ? n : n - 1;
    if (tension == 0.0) {
        // Straight lines already.
        for (int i = 1; i <= segments; ++i)
            polygon.push_back(points[static_cast<std::size_t>(i % n)]);
        return polygon;
    }
    // Bounds the work for a very long segment; once this limit applies, the tolerance may be
    // exceeded.
    constexpr int kMostPieces = 64;
    for (int i = 0; i < segments; ++i) {
        const CardinalSegment s = SegmentOf(points, tension, closed, i);
        // Cut into m equal pieces, a cubic Bézier segment stays within 3/4 · L / m² of them,
        // L being the larger second difference of its control points.
        const QPointF d1 = s.from - 2 * s.control1 + s.control2;
        const QPointF d2 = s.control1 - 2 * s.control2 + s.to;
        const double second = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
        // The bound solved for m. With a second difference of 3 and a tolerance of 0.25 this is
        // the square root of 9, so 3 pieces. The tolerance must be above zero.
        const double needed = std::sqrt(0.75 * second / tolerance);
        const int pieces = std::clamp(static_cast<int>(std::ceil(needed)), 1, kMostPieces);
        // Inner points only: the start was pushed by the previous segment, and the end is pushed
        // exactly below, free of rounding.
        for (int j = 1; j < pieces; ++j)
            polygon.push_back(PointOn(s, static_cast<double>(j) / pieces));
        polygon.push_back(s.to);
    }
    return polygon;
}

// Collects the highest and lowest reach of all segments for each run of columns, then makes one
// rectangle of each run that was touched.
QRegion ColumnReach(std::span<const QPointF> points, bool closed, double margin, const QRect& clip,
                    int chunk) {
    if (points.empty() || clip.isEmpty() || chunk < 1) return {};
    // Rounded up: 100 columns in runs of 32 give 4 runs, the last of which is cut to the clip
    // rectangle at the end.
    const int chunks = (clip.width() + chunk - 1) / chunk;
    // Starts inverted, so the first segment sets both ends and an untouched run can be recognised
    // by top > bottom.
    struct Span {
        double top = 1e300;
        double bottom = -1e300;
    };
    std::vector<Span> spans(static_cast<std::size_t>(chunks));
    const std::size_t n = points.size();
    // A single open point counts as a segment from itself to itself, so a lone dot is covered too.
    const std::size_t segments = closed ? n : (n > 1 ? n - 1 : 1);
    for (std::size_t i = 0; i < segments; ++i) {
        const QPointF a = points[i];
        const QPointF b = points[(i + 1) % n];
        const double left = std::min(a.x(), b.x()) - margin;
        const double right = std::max(a.x(), b.x()) + margin;
        const int first = std::max(0, static_cast<int>(std::floor((left - clip.left()) / chunk)));
        const int last =
            std::min(chunks - 1, static_cast<int>(std::floor((right - clip.left()) / chunk)));
        for (int c = first; c <= last; ++c) {
            // The part of the segment over this run of columns (widened by the margin).
            const double from = clip.left() + c * chunk - margin;
            const double to = clip.left() + (c + 1) * chunk + margin;
            double ya = a.y();
            double yb = b.y();
            const double dx = b.x() - a.x();
            if (dx != 0.0) {
                // For a segment from (30,0) to (70,100), margin 2 and the run of columns 0..31, t0
                // is 0 and t1 is 0.1. The run then reaches from -2 to 12 instead of over the
                // segment's whole height. A segment running leftwards swaps the two values, which
                // the min and max below absorb.
                const double t0 = std::clamp((from - a.x()) / dx, 0.0, 1.0);
                const double t1 = std::clamp((to - a.x()) / dx, 0.0, 1.0);
                ya = a.y() + t0 * (b.y() - a.y());
                yb = a.y() + t1 * (b.y() - a.y());
            }
            Span& span = spans[static_cast<std::size_t>(c)];
            span.top = std::min({span.top, ya - margin, yb - margin});
            span.bottom = std::max({span.bottom, ya + margin, yb + margin});
        }
    }
    QRegion region;
    for (int c = 0; c < chunks; ++c) {
        const Span& span = spans[static_cast<std::size_t>(c)];
        if (span.top > span.bottom) continue;
        const int top = static_cast<int>(std::floor(span.top));
        const int bottom = static_cast<int>(std::ceil(span.bottom));
        // This QRect constructor takes the bottom right pixel as part of the rectangle, hence the
        // - 1 on the column.
        const QRect r(QPoint(clip.left() + c * chunk, top),
                      QPoint(clip.left() + (c + 1) * chunk - 1, bottom));
        region |= r & clip;
    }
    return region;
}

}  // namespace qv::graph
