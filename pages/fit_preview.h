#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

#include "controls/graph/graph_geometry.h"

namespace qv {

class ResponseGraph;

// The response graph's grid with curves drawn over it, as the graph lays them out: the fit
// dialog's picture of the measurement, the target and the predicted result before anything is
// sent. Its size is the graph's.
class FitPreview : public QWidget {
  public:
    struct Curve {
        std::vector<double> frequency;  // Hz, ascending
        std::vector<double> level;      // dB
        QColor colour;
        bool dashed = false;
    };

    FitPreview(QWidget* parent, const ResponseGraph& graph);

    void SetCurves(std::vector<Curve> curves);
    const std::vector<Curve>& Curves() const { return curves_; }

    // Where a level at a frequency lies (client pixels).
    QPointF PointOf(double hz, double db) const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QImage grid_;
    graph::GraphRect plot_;
    std::vector<Curve> curves_;
};

}  // namespace qv
