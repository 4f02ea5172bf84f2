/*
 * Keeps the values of all points and turns them into the curves the graph draws. A setter stores
 * the snapped or clamped value, moves the marker where needed, and calls Select, which recomputes
 * that point's row and the sum and schedules a repaint. Curves are held in pixels, so a size
 * change clears them and the markers are placed anew. The plot width sizes the column table, the
 * curves and the rows, and must change together with them.
 */
#include "controls/graph/response_graph.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/back_buffer.h"
#include "controls/graph/graph_grid.h"
#include "controls/graph/graph_label.h"
#include "controls/graph/graph_ladders.h"
#include "controls/graph/graph_paths.h"
#include "controls/graph/graph_sprites.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"

namespace qv {

namespace {

// Opaque: the frame is copied to the window, not blended.
constexpr QImage::Format kLayerFormat = QImage::Format_RGB32;
constexpr int kCrossoverRowAtScale1 = 80;

// A QImage without width or height is null and cannot be painted on, so a layer is at least one
// pixel each way.
QImage MakeLayer(const QSize& size) {
    QImage image(size.expandedTo(QSize(1, 1)), kLayerFormat);
    image.fill(Qt::black);
    return image;
}

}  // namespace

// WA_OpaquePaintEvent tells Qt not to clear the background first, so a paint has to cover its
// whole area itself.
ResponseGraph::ResponseGraph(QWidget* parent, std::uint32_t id) : QWidget(parent) {
    SetControlId(this, id);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hovering over a marker shows its value label.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

ResponseGraph::~ResponseGraph() = default;

// The client size comes first: the layers, the grid and the starting frequencies all depend on it.
// The curves stay flat until points are recalculated.
void ResponseGraph::SetupBands() {
    TakeClientSize();
    MakeLayers();
    markerSheet_ = graph::MakeMarkerSheet(kPoints);
    handleSheet_ = graph::MakeHandleSheet();
    bypassImage_ = graph::MakeBypassImage();
    // A fresh frame: nothing of an earlier paint stays in the back buffer.
    layer_ = MakeLayer(size());
    gridValid_ = false;
    DrawGrid();

    // A starting spread across the plot; the owner places every point afterwards.
    const int spacing = width() / 19;
    for (int p = 0; p < kPoints; ++p) {
        // A control 760 pixels wide has a spacing of 40, which puts point 3 at x = 170.
        const int x = p * spacing + 50;
        marker_[p] = QPoint(x, 0);
        frequency_[p] = graph::SnapPointFrequency(graph::FrequencyOfX(x, plotWidth_));
        q_[p] = 1.5;
        shape_[p] = 7;
        gain10_[p] = 0;
    }
    marker_[0].setY(crossoverRow_);
    marker_[1].setY(crossoverRow_);
    frequency_[0] = kFreqLimit[0];
    frequency_[1] = kFreqLimit[4];
    std::fill(curve_.begin(), curve_.end(), 0);
    std::fill(response_.begin(), response_.end(), 0.0);
    ScheduleFullFrame();
}

// Resizes everything indexed by plot column in one place. A plot of 600 columns gives 1200 curve
// entries and 17 rows of 600 responses. All of them restart at 0, so earlier curves are lost until
// RecalcPoint runs again.
void ResponseGraph::TakeClientSize() {
    plot_ = graph::PlotRectOf({0, 0, width(), height()});
    // A client narrower than the margins has no plot columns at all.
    plotWidth_ = std::max(0, plot_.Width());
    columnTable_ = curves::ColumnTable(plotWidth_);
    curve_.assign(2 * static_cast<std::size_t>(plotWidth_), 0);
    response_.assign(static_cast<std::size_t>(kPoints) * plotWidth_, 0.0);
}

// A new frame layer holds no earlier frame to build on, and a new grid layer is plain black, so
// each raises the flag that gets it drawn in full.
void ResponseGraph::MakeLayers() {
    if (layer_.isNull() || layer_.size() != size()) {
        layer_ = MakeLayer(size());
        fullFrame_ = true;
    }
    if (gridLayer_.isNull() || gridLayer_.size() != layer_.size()) {
        gridLayer_ = MakeLayer(size());
        gridValid_ = false;
    }
}

void ResponseGraph::DrawGrid() {
    for (std::size_t i = 0; i < limitX_.size(); ++i) {
        limitX_[i] = graph::XOfFrequency(kFreqLimit[i], plotWidth_);
    }
    // The marker limits above need just the plot width, so they are kept up to date even while
    // there is no grid layer.
    if (gridLayer_.isNull()) return;
    graph::DrawGridLayer(gridLayer_, plot_, gridColour_, gridTextColour_);
    gridValid_ = true;
}

void ResponseGraph::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    recalcAll_ = true;
    // Taken before TakeClientSize overwrites it, since the old height is needed for the scaling
    // below.
    const graph::GraphRect old = plot_;
    TakeClientSize();
    const int newHeight = plot_.Height();
    if (old.Width() > 0) {
        for (int p = 0; p < kPoints; ++p) {
            // Markers keep their gains; a plot that had no height kept no y to scale.
            QPoint& marker = marker_[p];
            if (old.Height() > 0) {
                const double ratio = static_cast<double>(newHeight) / old.Height();
                // From a height of 300 to 450 a marker at -41 moves to -61: the fraction of -61.5
                // is cut towards the 0 dB line. The stored gain is left as it was.
                marker.setY(static_cast<int>(std::trunc(marker.y() * ratio)));
            } else {
                marker.setY(graph::YOfGain10(gain10_[p], newHeight));
            }
        }
    }
    // The frame is resized by the next composition; the grid is drawn below at the new size.
    if (!gridLayer_.isNull()) gridLayer_ = MakeLayer(size());
    // Recomputed from the frequency rather than scaled, so rounding does not add up over many
    // resizes.
    for (int p = 0; p < kPoints; ++p) {
        marker_[p].setX(graph::XOfFrequency(frequency_[p], plotWidth_));
    }
    // At a scale of 0.75 the row is 60. It overrides the scaled y of the two crossover markers,
    // which have no gain.
    crossoverRow_ = static_cast<int>(std::trunc(scale_ * kCrossoverRowAtScale1));
    marker_[0].setY(crossoverRow_);
    marker_[1].setY(crossoverRow_);
    gridValid_ = false;
    DrawGrid();
    ScheduleFullFrame();
}

// A view into response_, not a copy: writing to it changes the stored curve, and TakeClientSize
// makes it invalid. k must be a point from 0 to kPoints - 1.
std::span<double> ResponseGraph::Row(int k) {
    return std::span<double>(response_).subspan(static_cast<std::size_t>(k) * plotWidth_,
                                                plotWidth_);
}

// Setters must store their value and move the marker before calling this, because RecalcPoint
// reads them from there.
void ResponseGraph::Select(int p) {
    // A point being dragged stays the selected one; what changed is shown all the same.
    if (draggedPoint_ < 0) {
        selected_ = p;
        labelPoint_ = p;
        RecalcPoint(p);
    }
    ScheduleFrame();
}

void ResponseGraph::SetBandShape(int b, double value) {
    if (!IsValidBand(b)) return;
    shape_[b + 2] = static_cast<int>(value);
    Select(b + 2);
}

void ResponseGraph::SetBandFrequency(int b, double hz) {
    // A negative b lands on the first band, while one past the last band is ignored.
    const int p = std::max(b + 2, 2);
    if (p >= kPoints) return;
    frequency_[p] = graph::SnapPointFrequency(hz);
    marker_[p].setX(graph::XOfFrequency(frequency_[p], plotWidth_));
    Select(p);
}

void ResponseGraph::SetBandQ(int b, double q) {
    if (!IsValidBand(b)) return;
    q_[b + 2] = graph::SnapGraphQ(q);
    Select(b + 2);
}

void ResponseGraph::SetBandGain(int b, double db) {
    if (!IsValidBand(b)) return;
    // From here on the gain is in tenths of a decibel: -3.5 becomes -35. The stored integer drops
    // what is finer, so 3.27 is kept as 32.
    const double g = std::clamp(db, kMinGain10 / 10, kMaxGain10 / 10) * 10;
    marker_[b + 2].setY(graph::YOfGain10(g, plot_.Height()));
    gain10_[b + 2] = static_cast<int>(g);
    Select(b + 2);
}

void ResponseGraph::SetCrossoverFrequency(int k, double hz) {
    if (k != 0 && k != 1) return;
    frequency_[k] = graph::SnapPointFrequency(hz);
    marker_[k].setX(graph::XOfFrequency(frequency_[k], plotWidth_));
    Select(k);
}

void ResponseGraph::SetCrossoverCode(int code) {
    // 32..39 lie between the two blocks of codes and name no filter.
    if (!curves::IsKnownCrossoverCode(code)) return;
    if (curves::IsHighPassCode(code)) {
        highPassCode_ = code;
        Select(0);
    } else {
        lowPassCode_ = code;
        Select(1);
    }
}

void ResponseGraph::SetGraphicMode(bool on) {
    graphicMode_ = on;
    showQHandles_ = !on;
    ScheduleFrame();
}

void ResponseGraph::SetEqOn(bool on) {
    eqOn_ = on;
    ScheduleFrame();
}

void ResponseGraph::SetScale(double scale) {
    scale_ = scale;
    ScheduleFullFrame();
}

void ResponseGraph::SetColours(QRgb curve, QRgb grid, QRgb gridText) {
    curveColour_ = curve;
    gridColour_ = grid;
    gridTextColour_ = gridText;
    // The grid layer holds the old colours until it is drawn again.
    gridValid_ = false;
    ScheduleFullFrame();
}

// Computes just row k and reuses the stored rows of the other points for the sum. A point that was
// not recalculated since the last size change therefore adds 0.
void ResponseGraph::RecalcPoint(int k) {
    if (k < 0 || k >= kPoints || plotWidth_ == 0) return;
    const std::span<double> row = Row(k);
    const double height = plot_.Height();
    if (k == 0 || k == 1) {
        curves::CrossoverCurve(columnTable_, height, k == 0 ? highPassCode_ : lowPassCode_,
                               frequency_[k], row);
    } else {
        // A band's curve is built from its marker position in pixels, not from frequency_ or
        // gain10_.
        curves::BandCurve(columnTable_, height, shape_[k], marker_[k].x(), marker_[k].y(), q_[k],
                          row);
    }
    const std::size_t w = plotWidth_;
    for (std::size_t i = 0; i < w; ++i) {
        double sum = 0;
        // Rows lie one after another: with 600 columns, row 2 column 5 is entry 1205.
        for (std::size_t r = 0; r < kPoints; ++r) sum += response_[r * w + i];
        curve_[i] = static_cast<int>(row[i]);
        // Truncated after adding: three rows of 0.6 give 1, whereas truncating each row first
        // would give 0.
        curve_[w + i] = static_cast<int>(sum);
    }
}

int ResponseGraph::ZeroLine() const {
    return graph::ZeroLine(plot_);
}

// With the plot's left at 30 and the zero line at 80, a marker at (100,-20) is centred on
// (130,60).
QPoint ResponseGraph::MarkerCentre(int p) const {
    return {plot_.left + marker_[p].x(), ZeroLine() + marker_[p].y()};
}

int ResponseGraph::HandleDistance() const {
    return graph::QHandleDistance(q_[selected_]);
}

}  // namespace qv
