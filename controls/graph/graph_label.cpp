#include "controls/graph/graph_label.h"

#include "dsp/filter_curves.h"
#include "params/encodings.h"

namespace qv::graph {

QString ValueLabelText(int point, double hz, double q, int gain10) {
    const int decimals = FrequencyDecimals(hz);
    if (point == 0 || point == 1) {
        if (hz < curves::kCrossoverMinFreq || hz >= curves::kCrossoverMaxFreq) {
            return QStringLiteral("F:OFF");
        }
        return QString::asprintf("F:%0.*f", decimals, hz);
    }
    return QString::asprintf("F:%0.*f Q:%0.2f G:%0.1f", decimals, hz, q, gain10 / 10.0);
}

QRectF PlaceValueLabel(const QSizeF& size, QPoint marker, const GraphRect& plot, int zeroLine) {
    // The marker's plot-relative x is taken as a client x: the label starts a plot margin to
    // the left of its marker.
    double left = marker.x();
    double top = zeroLine + marker.y() + 12;
    if (plot.left > left) left = plot.left + 12;
    if (left + size.width() > plot.right) left = plot.right - size.width() - 12;
    if (top + size.height() > plot.bottom) top = zeroLine + marker.y() - size.height() - 12;
    return {QPointF(left, top), size};
}

}  // namespace qv::graph
