/*
 * Paints the static backdrop of the response graph: a black fill, horizontal gain lines, then
 * vertical frequency lines, with labels outside the plot. Positions come from the plot rectangle
 * and the shared frequency axis, and each label is measured before it is placed.
 */
#include "controls/graph/graph_grid.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/ui/fonts.h"

namespace qv::graph {

namespace {

constexpr int kGainLines = 6;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop;

QString GainLabel(double db) {
    // Negative numbers bring their own sign, and zero gets none.
    return db > 0 ? QString::asprintf("+%.0f", db) : QString::asprintf("%.0f", db);
}

QSizeF Measure(const QFontMetricsF& metrics, const QString& text) {
    return metrics.boundingRect(QRectF(0, 0, 300, 300), kTextFlags, text).size();
}

void DrawFrequencyLine(QPainter& p, const QFontMetricsF& metrics, const GraphRect& plot,
                       const GridLine& line, const QPen& linePen, const QColor& textColour) {
    const double x = plot.left + XOfFrequency(line.frequency, plot.Width()) + 0.5;
    p.setPen(linePen);
    p.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
    // A line without a label is still drawn.
    if (line.label == nullptr) return;
    const QString text = QString::fromLatin1(line.label);
    const QSizeF size = Measure(metrics, text);
    p.setPen(textColour);
    p.drawText(QRectF(QPointF(x - size.width() / 2, plot.bottom + 2), size), kTextFlags, text);
}

}  // namespace

int GainLineRow(const GraphRect& plot, int k) {
    return plot.top + k * plot.Height() / kGainLines;
}

void DrawGridLayer(QImage& layer, const GraphRect& plot, QRgb lineColour, QRgb textColour) {
    layer.fill(Qt::black);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPen linePen(QColor::fromRgba(lineColour), 1);
    const QColor text = QColor::fromRgba(textColour);
    p.setFont(MakeFont(QStringLiteral("Times New Roman"), 12));
    const QFontMetricsF metrics(p.font());

    // Lines sit in the middle of their pixel row or column so that they stay one pixel sharp.
    for (int k = 0; k <= kGainLines; ++k) {
        const double y = GainLineRow(plot, k) + 0.5;
        p.setPen(linePen);
        p.drawLine(QPointF(plot.left, y), QPointF(plot.right, y));
        // Lines are 6 dB apart and every second one is labelled: +12, 0, -12 and -24.
        if (k % 2 != 0) continue;
        const QString label = GainLabel(12.0 - 6.0 * k);
        const QSizeF size = Measure(metrics, label);
        const double bottom = GainLineRow(plot, k) + size.height() / 2;
        p.setPen(text);
        // The label ends 5 pixels left of the plot and is centred on its line's row.
        p.drawText(QRectF(QPointF(plot.left - 5 - size.width(), bottom - size.height()), size),
                   kTextFlags, label);
    }
    for (const GridLine& line : kGridLines)
        DrawFrequencyLine(p, metrics, plot, line, linePen, text);
}

}  // namespace qv::graph
