// The response graph's frames. Each frame starts from the grid layer and draws the curves, the
// sprites and the value label over it. What a frame draws over the grid (its ink) is worked out
// before it is drawn, so that a change repaints only the old ink and the new one: the grid
// elsewhere stays as it is, on the window and in the frame.

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "assets/skin_colours.h"
#include "controls/back_buffer.h"
#include "controls/graph/graph_label.h"
#include "controls/graph/graph_ladders.h"
#include "controls/graph/graph_paths.h"
#include "controls/graph/graph_sprites.h"
#include "controls/graph/response_graph.h"
#include "platform/ui/fonts.h"

namespace qv {

namespace {

constexpr double kCurvePen = 2.0;
const double kCurveReach = graph::CurveStroke::ReachOf(kCurvePen);
// The value label's glyphs may reach a little beyond the box they are measured in.
constexpr int kLabelOverhang = 4;

// Same size and format: one block copy.
void CopyImage(const QImage& from, QImage& to) {
    if (to.size() != from.size() || to.format() != from.format()) {
        to = QImage(from.size(), from.format());
    }
    std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
}

// Copies the parts of `from` inside `region` onto `to` (same size and format).
void CopyRegion(const QImage& from, QImage& to, const QRegion& region) {
    const int depth = from.depth() / 8;
    for (const QRect& r : region& from.rect()) {
        const auto bytes = static_cast<std::size_t>(r.width()) * depth;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memcpy(to.scanLine(y) + static_cast<std::size_t>(r.left()) * depth,
                        from.constScanLine(y) + static_cast<std::size_t>(r.left()) * depth, bytes);
        }
    }
}

QRect SpriteCell(QPoint topLeft) {
    return QRect(topLeft, QSize(graph::kSpriteCell, graph::kSpriteCell));
}

}  // namespace

void ResponseGraph::paintEvent(QPaintEvent* e) {
    ComposeFrame();
    QPainter painter(this);
    for (const QRect& r : e->region()) painter.drawImage(r.topLeft(), layer_, r);
}

void ResponseGraph::DrawInto(QPainter& painter) {
    ComposeFrame();
    painter.drawImage(mapTo(window(), QPoint()), layer_);
}

void ResponseGraph::DrawInto(BackBuffer& dc) {
    if (dc.Image().isNull()) return;
    QPainter painter(&dc.Image());
    DrawInto(painter);
}

void ResponseGraph::ScheduleFrame() {
    // The next frame starts from the whole grid anyway: all of it is repainted.
    if (fullFrame_ || recalcAll_ || !gridValid_ || layer_.size() != size()) {
        update();
        return;
    }
    update(lastInk_ | LayOutFrame().ink);
}

void ResponseGraph::ScheduleFullFrame() {
    fullFrame_ = true;
    update();
}

QRect ResponseGraph::PlotArea() const {
    return QRect(plot_.left, plot_.top, plot_.Width(), plot_.Height());
}

QRect ResponseGraph::BypassArea() const {
    return QRect(QPoint(plot_.Width() / 2 - 64, plot_.bottom - 70),
                 QSize(graph::kBypassShownWidth, graph::kBypassShownHeight));
}

const QFont& ResponseGraph::LabelFont() {
    // The font follows the owner's scale, which changes only with the layout.
    if (!labelFont_ || labelFontScale_ != scale_) {
        labelFont_ = MakeFont(QStringLiteral("Arial Bold"), 12 * scale_, kFontBold);
        labelFontScale_ = scale_;
    }
    return *labelFont_;
}

ResponseGraph::FrameLayout ResponseGraph::LayOutFrame() {
    FrameLayout f;
    const QRect plot = PlotArea();
    if (plotWidth_ > 0) {
        // The selected point's curve: outlined with straight lines, filled with a rounded
        // (tension 0.5) closed curve.
        const std::vector<QPointF> own = graph::CurvePoints(
            std::span<const int>(curve_.data(), plotWidth_), plot_.left, ZeroLine());
        graph::ShadedArea area = graph::ShadedAreaOf(selected_, own, plot_, ZeroLine());
        if (!area.outline.empty()) {
            f.outline = std::move(area.outline);
            const std::vector<QPointF> polygon = graph::CardinalPolygon(area.fill, 0.5, true);
            f.fill.addPolygon(QPolygonF(polygon.begin(), polygon.end()));
            f.fill.closeSubpath();
            f.fill.setFillRule(Qt::WindingFill);
            // An antialiased edge touches the pixels it passes through.
            f.fillInk = graph::ColumnReach(polygon, true, 1.0, plot);
            f.ink |= graph::ColumnReach(f.outline, false, kCurveReach, plot);
            f.ink |= f.fillInk;
        }
        f.sum = graph::CurvePoints(std::span<const int>(curve_.data() + plotWidth_, plotWidth_),
                                   plot_.left, ZeroLine());
        f.ink |= graph::ColumnReach(f.sum, false, kCurveReach, plot);
    }
    if (!eqOn_) f.ink |= BypassArea();
    if (showQHandles_ && IsBand(selected_)) {
        const QPoint centre = MarkerCentre(selected_);
        const QPoint half(graph::kSpriteCell / 2, graph::kSpriteCell / 2);
        const QPoint offset(HandleDistance(), 0);
        f.ink |= SpriteCell(centre - offset - half);
        f.ink |= SpriteCell(centre + offset - half);
    }
    for (int point = 0; point < kPoints; ++point) f.ink |= SpriteCell(MarkerCell(point));

    const int point = std::clamp(labelPoint_, 0, kPoints - 1);
    f.label = graph::ValueLabelText(point, frequency_[point], q_[point], gain10_[point]);
    const QSizeF size = QFontMetricsF(LabelFont()).size(0, f.label);
    f.labelBox = graph::PlaceValueLabel(size, marker_[point], plot_, ZeroLine());
    f.ink |= f.labelBox.toAlignedRect().adjusted(-kLabelOverhang, -kLabelOverhang, kLabelOverhang,
                                                 kLabelOverhang);
    f.ink &= rect();
    return f;
}

void ResponseGraph::ComposeFrame() {
    MakeLayers();
    if (!gridValid_) {
        DrawGrid();
        fullFrame_ = true;
    }
    if (recalcAll_) {
        recalcAll_ = false;
        for (int k = 0; k < kPoints; ++k) RecalcPoint(k);
        // Leaves the selected point's curve as the shaded one.
        RecalcPoint(selected_);
        fullFrame_ = true;
    }
    // Worked out anew: the ink of the frame in layer_ must be exactly what it drew.
    const FrameLayout f = LayOutFrame();
    // Only what the last frame drew over the grid needs the grid back.
    if (fullFrame_) {
        CopyImage(gridLayer_, layer_);
    } else {
        CopyRegion(gridLayer_, layer_, lastInk_);
    }

    // The curves go straight into the frame, inside the plot.
    if (!f.outline.empty()) {
        stroke_.Stroke(layer_, f.outline, kCurvePen, skin::kShadeOutline, PlotArea());
        QPainter p(&layer_);
        p.setRenderHint(QPainter::Antialiasing);
        translucent_.Fill(p, f.fill, QColor::fromRgba(skin::kShadeFill), f.fillInk);
    }
    stroke_.Stroke(layer_, f.sum, kCurvePen, curveColour_, PlotArea());

    QPainter p(&layer_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!eqOn_) {
        p.drawImage(BypassArea().topLeft(), bypassImage_, QRect(QPoint(), BypassArea().size()));
    }
    DrawQHandles(p);
    DrawMarkers(p);
    p.setFont(LabelFont());
    p.setPen(QColor::fromRgba(skin::kValueLabel));
    p.drawText(f.labelBox, Qt::AlignCenter | Qt::TextDontClip, f.label);

    lastInk_ = f.ink;
    fullFrame_ = false;
}

void ResponseGraph::DrawQHandles(QPainter& p) {
    if (!showQHandles_ || !IsBand(selected_)) return;
    const QPoint centre = MarkerCentre(selected_);
    const int d = HandleDistance();
    constexpr int cell = graph::kSpriteCell;
    p.drawImage(centre + QPoint(-cell / 2 - d, -cell / 2), handleSheet_,
                QRect(0, qDragLeft_ ? cell : 0, cell, cell));
    p.drawImage(centre + QPoint(-cell / 2 + d, -cell / 2), handleSheet_,
                QRect(cell, qDragRight_ ? cell : 0, cell, cell));
}

QPoint ResponseGraph::MarkerCell(int point) const {
    // The cell stands two pixels left of the marker's centre.
    return MarkerCentre(point) + QPoint(-14, -12);
}

void ResponseGraph::DrawMarkers(QPainter& p) {
    constexpr int cell = graph::kSpriteCell;
    for (int point = 0; point < kPoints; ++point) {
        p.drawImage(MarkerCell(point), markerSheet_, QRect(0, cell * point, cell, cell));
    }
}

}  // namespace qv
