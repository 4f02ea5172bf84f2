#include "controls/graph/response_graph.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/graph/graph_grid.h"
#include "controls/graph/graph_label.h"
#include "controls/graph/graph_ladders.h"
#include "controls/graph/graph_paths.h"
#include "controls/graph/graph_sprites.h"
#include "controls/back_buffer.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"

namespace qv {

namespace {

constexpr QImage::Format kLayerFormat = QImage::Format_ARGB32_Premultiplied;
constexpr int kCrossoverRowAtScale1 = 80;

QImage MakeLayer(const QSize& size) {
    QImage image(size.expandedTo(QSize(1, 1)), kLayerFormat);
    image.fill(Qt::black);
    return image;
}

// Same size and format: one block copy.
void CopyImage(const QImage& from, QImage& to) {
    if (to.size() != from.size() || to.format() != from.format())
        to = QImage(from.size(), from.format());
    std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
}

}  // namespace

ResponseGraph::ResponseGraph(QWidget* parent, std::uint32_t id)
    : QWidget(parent), m_dLogSpan(std::log10(curves::kFmax / curves::kFmin)) {
    SetControlId(this, id);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hovering over a marker shows its value label.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

ResponseGraph::~ResponseGraph() = default;

void ResponseGraph::SetupBands() {
    TakeClientSize();
    MakeLayers();
    m_pMarkerSheet = graph::MakeMarkerSheet(kPoints);
    m_pHandleSheet = graph::MakeHandleSheet();
    m_pBypassImage = graph::MakeBypassImage();
    // A fresh frame: nothing of an earlier paint stays in the back buffer.
    m_pLayer = MakeLayer(size());
    m_bGridValid = false;
    DrawGrid();

    // A starting spread across the plot; the owner places every point afterwards.
    const int spacing = width() / 19;
    for (int p = 0; p < kPoints; ++p) {
        const int x = p * spacing + 50;
        m_ptMarker[p] = QPoint(x, 0);
        m_dFreq[p] = graph::SnapGraphFrequency(graph::FrequencyOfX(x, m_nPlotWidth));
        m_dQ[p] = 1.5;
        m_nShape[p] = 7;
        m_nGain10[p] = 0;
    }
    m_ptMarker[0].setY(m_nCrossoverRow);
    m_ptMarker[1].setY(m_nCrossoverRow);
    m_dFreq[0] = m_dFreqLimit[0];
    m_dFreq[1] = m_dFreqLimit[4];
    std::fill(m_nCurve.begin(), m_nCurve.end(), 0);
    std::fill(m_dResponse.begin(), m_dResponse.end(), 0.0);
}

void ResponseGraph::TakeClientSize() {
    m_rcClient = {0, 0, width(), height()};
    m_rcPlot = graph::PlotRectOf(m_rcClient);
    // A client narrower than the margins has no plot columns at all.
    m_nPlotWidth = std::max(0, m_rcPlot.Width());
    m_nPoints = m_nPlotWidth;
    m_columns = curves::ColumnTable(m_nPlotWidth);
    m_nCurve.assign(2 * static_cast<std::size_t>(m_nPlotWidth), 0);
    m_dResponse.assign(static_cast<std::size_t>(kPoints) * m_nPlotWidth, 0.0);
}

void ResponseGraph::MakeLayers() {
    if (m_pLayer.isNull() || m_pLayer.size() != size()) m_pLayer = MakeLayer(size());
    if (m_pGridLayer.isNull() || m_pGridLayer.size() != m_pLayer.size()) {
        m_pGridLayer = MakeLayer(size());
        m_bGridValid = false;
    }
}

void ResponseGraph::DrawGrid() {
    for (std::size_t i = 0; i < m_nLimitX.size(); ++i) {
        m_nLimitX[i] = graph::XOfFrequency(m_dFreqLimit[i], m_nPlotWidth);
    }
    if (m_pGridLayer.isNull()) return;
    graph::DrawGridLayer(m_pGridLayer, m_rcPlot, m_crGrid, m_crGridText);
    m_bGridValid = true;
}

void ResponseGraph::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_bRecalcAll = true;
    const graph::GraphRect old = m_rcPlot;
    TakeClientSize();
    const int newHeight = m_rcPlot.Height();
    if (old.Width() > 0) {
        for (int p = 0; p < kPoints; ++p) {
            // Markers keep their gains; a plot that had no height kept no y to scale.
            m_ptMarker[p].setY(
                old.Height() > 0
                    ? static_cast<int>(std::trunc(m_ptMarker[p].y() *
                                                  (static_cast<double>(newHeight) / old.Height())))
                    : graph::YOfGain10(m_nGain10[p], newHeight));
        }
    }
    // The frame is resized by the next composition; the grid is drawn below at the new size.
    if (!m_pGridLayer.isNull()) m_pGridLayer = MakeLayer(size());
    for (int p = 0; p < kPoints; ++p) {
        m_ptMarker[p].setX(graph::XOfFrequency(m_dFreq[p], m_nPlotWidth));
    }
    m_nCrossoverRow = static_cast<int>(std::trunc(m_dScale * kCrossoverRowAtScale1));
    m_ptMarker[0].setY(m_nCrossoverRow);
    m_ptMarker[1].setY(m_nCrossoverRow);
    m_bGridValid = false;
    DrawGrid();
    update();
}

std::span<double> ResponseGraph::Row(int k) {
    return std::span<double>(m_dResponse)
        .subspan(static_cast<std::size_t>(k) * m_nPoints, m_nPoints);
}

void ResponseGraph::Select(int p) {
    if (m_nDragPoint != 0) return;
    m_nSelected = p;
    m_nLabelPoint = p;
    RecalcPoint(p);
    update();
}

void ResponseGraph::SetBandShape(int b, double value) {
    if (!IsValidBand(b)) return;
    m_nShape[b + 2] = static_cast<int>(value);
    Select(b + 2);
}

void ResponseGraph::SetBandFrequency(int b, double hz) {
    const int p = std::max(b + 2, 2);
    if (p >= kPoints) return;
    hz = std::clamp(hz, m_dFreqLimit[2], m_dFreqLimit[5]);
    m_dFreq[p] = graph::SnapGraphFrequency(hz);
    m_ptMarker[p].setX(graph::XOfFrequency(m_dFreq[p], m_nPlotWidth));
    Select(p);
}

void ResponseGraph::SetBandQ(int b, double q) {
    if (!IsValidBand(b)) return;
    m_dQ[b + 2] = graph::SnapGraphQ(q);
    Select(b + 2);
}

void ResponseGraph::SetBandGain(int b, double db) {
    if (!IsValidBand(b)) return;
    const double g = std::clamp(db, m_dMinGain10 / 10, m_dMaxGain10 / 10) * 10;
    m_ptMarker[b + 2].setY(graph::YOfGain10(g, m_rcPlot.Height()));
    m_nGain10[b + 2] = static_cast<int>(g);
    Select(b + 2);
}

void ResponseGraph::SetCrossoverFrequency(int k, double hz) {
    if (k != 0 && k != 1) return;
    m_dFreq[k] = std::clamp(hz, m_dFreqLimit[k], m_dFreqLimit[k + 3]);
    m_ptMarker[k].setX(graph::XOfFrequency(m_dFreq[k], m_nPlotWidth));
    Select(k);
}

void ResponseGraph::SetCrossoverCode(int code) {
    // 32..39 lie between the two blocks of codes and name no filter.
    if (!curves::IsKnownCrossoverCode(code)) return;
    if (curves::IsHighPassCode(code)) {
        m_nHighPassCode = code;
        Select(0);
    } else {
        m_nLowPassCode = code;
        Select(1);
    }
}

void ResponseGraph::SetGraphicMode(bool on) {
    m_bGraphicMode = on;
    m_bShowQHandles = !on;
    update();
}

void ResponseGraph::RecalcPoint(int k) {
    if (k < 0 || k >= kPoints || m_nPoints == 0) return;
    const std::span<double> row = Row(k);
    const double height = m_rcPlot.Height();
    if (k == 0 || k == 1) {
        curves::CrossoverCurve(m_columns, height, k == 0 ? m_nHighPassCode : m_nLowPassCode,
                               m_dFreq[k], row);
    } else {
        curves::BandCurve(m_columns, height, m_nShape[k], m_ptMarker[k].x(), m_ptMarker[k].y(),
                          m_dQ[k], row);
    }
    const std::size_t w = m_nPoints;
    for (std::size_t i = 0; i < w; ++i) {
        double sum = 0;
        for (std::size_t r = 0; r < kPoints; ++r) sum += m_dResponse[r * w + i];
        m_nCurve[i] = static_cast<int>(row[i]);
        m_nCurve[w + i] = static_cast<int>(sum);
    }
}

int ResponseGraph::ZeroLine() const {
    return graph::ZeroLine(m_rcPlot);
}

QPoint ResponseGraph::MarkerCentre(int p) const {
    return {m_rcPlot.left + m_ptMarker[p].x(), ZeroLine() + m_ptMarker[p].y()};
}

int ResponseGraph::HandleDistance() const {
    return graph::QHandleDistance(m_dQ[m_nSelected]);
}

void ResponseGraph::paintEvent(QPaintEvent*) {
    ComposeFrame();
    QPainter painter(this);
    painter.drawImage(0, 0, m_pLayer);
}

void ResponseGraph::DrawInto(QPainter& painter) {
    ComposeFrame();
    painter.drawImage(mapTo(window(), QPoint()), m_pLayer);
}

void ResponseGraph::DrawInto(BackBuffer& dc) {
    if (dc.Image().isNull()) return;
    QPainter painter(&dc.Image());
    DrawInto(painter);
}

void ResponseGraph::ComposeFrame() {
    MakeLayers();
    if (!m_bGridValid) DrawGrid();
    CopyImage(m_pGridLayer, m_pLayer);
    if (m_bRecalcAll) {
        m_bRecalcAll = false;
        for (int k = 0; k < kPoints; ++k) RecalcPoint(k);
        // Leaves the selected point's curve as the shaded one.
        RecalcPoint(m_nSelected);
    }
    {
        QPainter p(&m_pLayer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setClipRect(QRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width(), m_rcPlot.Height()));
        DrawShadedArea(p);
        DrawSumCurve(p);
        p.setClipping(false);
        if (!m_bEqOn) {
            p.drawImage(QPoint(m_rcPlot.Width() / 2 - 64, m_rcPlot.bottom - 70), m_pBypassImage,
                        QRect(0, 0, graph::kBypassShownWidth, graph::kBypassShownHeight));
        }
        DrawQHandles(p);
        DrawMarkers(p);
        DrawValueLabel(p);
    }
}

void ResponseGraph::DrawShadedArea(QPainter& p) {
    if (m_nPoints == 0) return;
    const std::vector<QPointF> points = graph::CurvePoints(
        std::span<const int>(m_nCurve.data(), m_nPoints), m_rcPlot.left, ZeroLine());
    const graph::ShadedArea area = graph::ShadedAreaOf(m_nSelected, points, m_rcPlot, ZeroLine());
    if (area.outline.empty()) return;
    p.setPen(QPen(QColor(255, 255, 255, 25), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(graph::CardinalPath(area.outline, 0.0, false));
    QPainterPath fill = graph::CardinalPath(area.fill, 0.5, true);
    fill.setFillRule(Qt::WindingFill);
    p.fillPath(fill, QColor(255, 255, 255, 50));
}

void ResponseGraph::DrawSumCurve(QPainter& p) {
    if (m_nPoints == 0) return;
    const std::vector<QPointF> points = graph::CurvePoints(
        std::span<const int>(m_nCurve.data() + m_nPoints, m_nPoints), m_rcPlot.left, ZeroLine());
    p.setPen(QPen(QColor::fromRgba(m_crCurve), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void ResponseGraph::DrawQHandles(QPainter& p) {
    if (!m_bShowQHandles || !IsBand(m_nSelected)) return;
    const QPoint centre = MarkerCentre(m_nSelected);
    const int d = HandleDistance();
    constexpr int cell = graph::kSpriteCell;
    p.drawImage(centre + QPoint(-cell / 2 - d, -cell / 2), m_pHandleSheet,
                QRect(0, m_bQDragLeft ? cell : 0, cell, cell));
    p.drawImage(centre + QPoint(-cell / 2 + d, -cell / 2), m_pHandleSheet,
                QRect(cell, m_bQDragRight ? cell : 0, cell, cell));
}

void ResponseGraph::DrawMarkers(QPainter& p) {
    constexpr int cell = graph::kSpriteCell;
    for (int point = 0; point < kPoints; ++point) {
        // The cell stands two pixels left of the marker's centre.
        p.drawImage(MarkerCentre(point) + QPoint(-14, -12), m_pMarkerSheet,
                    QRect(0, cell * point, cell, cell));
    }
}

void ResponseGraph::DrawValueLabel(QPainter& p) {
    const int point = std::clamp(m_nLabelPoint, 0, kPoints - 1);
    const QString text =
        graph::ValueLabelText(point, m_dFreq[point], m_dQ[point], m_nGain10[point]);
    // The font follows the owner's scale, which changes only with the layout.
    if (!m_fontLabel || m_dLabelFontScale != m_dScale) {
        m_fontLabel = MakeFont(QStringLiteral("Arial Bold"), 12 * m_dScale, kFontBold);
        m_dLabelFontScale = m_dScale;
    }
    p.setFont(*m_fontLabel);
    const QSizeF size = QFontMetricsF(p.font()).size(0, text);
    const QRectF box = graph::PlaceValueLabel(size, m_ptMarker[point], m_rcPlot, ZeroLine());
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

}  // namespace qv
