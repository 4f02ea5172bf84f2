#include "controls/graph/graph_paths.h"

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
            list.insert(list.end(), curvePoints.begin(), curvePoints.end() - 1);
            list.emplace_back(r - 1, y0);
            list.emplace_back(r, y0);
            list.emplace_back(r, below);
        } else {
            list.emplace_back(l, y0);
            list.emplace_back(l + 1, y0);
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
    area.fill.emplace_back(l, y0);
    return area;
}

QPainterPath CardinalPath(std::span<const QPointF> points, double tension, bool closed) {
    QPainterPath path;
    const int n = static_cast<int>(points.size());
    if (n == 0) return path;
    path.moveTo(points[0]);
    const int segments = closed ? n : n - 1;
    if (tension == 0.0) {
        for (int i = 1; i <= segments; ++i) path.lineTo(points[i % n]);
        return path;
    }
    // The neighbour of point i: wrapped around for a closed curve, held at the ends otherwise.
    auto at = [&](int i) -> QPointF {
        if (closed) return points[((i % n) + n) % n];
        return points[i < 0 ? 0 : (i >= n ? n - 1 : i)];
    };
    // The tangent at point i is tension × (next − previous); a third of it places the Bézier
    // control points.
    const double k = tension / 3.0;
    for (int i = 0; i < segments; ++i) {
        const QPointF p1 = at(i);
        const QPointF p2 = at(i + 1);
        path.cubicTo(p1 + k * (p2 - at(i - 1)), p2 - k * (at(i + 2) - p1), p2);
    }
    if (closed) path.closeSubpath();
    return path;
}

}  // namespace qv::graph
