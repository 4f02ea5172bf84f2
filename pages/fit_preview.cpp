/*
 * Draws curves over a picture of the response graph's grid. Grid, plot rectangle and size are
 * taken from the graph once, at construction, so later changes to the graph are not followed.
 * SetCurves replaces the whole set and schedules a repaint, which maps each point through PointOf.
 */
#include "pages/fit_preview.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "controls/graph/response_graph.h"
#include "dsp/filter_curves.h"

namespace qv {

FitPreview::FitPreview(QWidget* parent, const ResponseGraph& graph)
    : QWidget(parent), grid_(graph.GridLayer()), plot_(graph.PlotRect()) {
    setFixedSize(graph.size());
}

void FitPreview::SetCurves(std::vector<Curve> curves) {
    curves_ = std::move(curves);
    update();
}

// The frequency axis is logarithmic: kFmin falls on the left edge, their geometric mean with kFmax
// halfway across. hz must be above 0.
QPointF FitPreview::PointOf(double hz, double db) const {
    const double span = std::log10(curves::kFmax / curves::kFmin);
    const double x = plot_.left + std::log10(hz / curves::kFmin) / span * plot_.Width();
    const double y = graph::ZeroLineExact(plot_) + curves::DbToPixels(db, plot_.Height());
    return {x, y};
}

void FitPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (grid_.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.drawImage(0, 0, grid_);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps curves that leave the plot's range off the grid's margins.
    painter.setClipRect(QRect(plot_.left, plot_.top, plot_.Width(), plot_.Height()));
    for (const Curve& curve : curves_) {
        QPainterPath path;
        // level must be at least as long as frequency, whose size alone bounds the loop.
        for (std::size_t i = 0; i < curve.frequency.size(); ++i) {
            const QPointF point = PointOf(curve.frequency[i], curve.level[i]);
            if (i == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
        QPen pen(curve.colour, 2);
        if (curve.dashed) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawPath(path);
    }
}

}  // namespace qv
