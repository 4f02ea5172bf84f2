/*
 * Places two response graphs on a captioned dark panel and sets each up as a fixed example.
 * AddGraph first gives every band the same neutral settings, and MakeGraphSamples then changes
 * only what its example needs, so the overrides must follow that call. The graphs are children of
 * the panel, which belongs to the given parent.
 */
#include "gallery/graph_samples.h"

#include <QPainter>
#include <QWidget>

#include "controls/graph/response_graph.h"
#include "params/value_tables.h"
#include "platform/ui/fonts.h"

namespace qv {

namespace {

constexpr QSize kPanelSize(1170, 325);
// The captions occupy y = 4 to 26, so the graphs start at 30; both end 10 pixels above the panel's
// bottom edge.
constexpr QRect kMainGraph(10, 30, 840, 285);
constexpr QRect kSmallGraph(860, 30, 300, 285);

// A dark panel with the captions of the two graphs.
class GraphSamplesPanel : public QWidget {
  public:
    explicit GraphSamplesPanel(QWidget* parent) : QWidget(parent) {
        setFixedSize(kPanelSize);
        // Tells Qt not to erase the background, so paintEvent has to fill the whole rectangle
        // itself before it draws the captions.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(27, 31, 38));
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(MakeFont(QStringLiteral("微软雅黑"), 15));
        p.setPen(QColor(224, 230, 238));
        p.drawText(QRect(kMainGraph.left(), 4, kMainGraph.width(), 22), Qt::AlignLeft,
                   QStringLiteral("Response graph — peaks, shelves, both crossovers, band 11 "
                                  "selected (shaded, Q handles)"));
        p.drawText(QRect(kSmallGraph.left(), 4, kSmallGraph.width(), 22), Qt::AlignLeft,
                   QStringLiteral("Graphic mode, EQ bypassed"));
    }
};

ResponseGraph* AddGraph(QWidget* panel, const QRect& place, std::uint32_t id) {
    auto* graph = new ResponseGraph(panel, id);
    graph->setGeometry(place);
    graph->SetupBands();
    // As an output page places them: default frequencies, 0 dB, Q 1.4, peaking.
    for (int b = 0; b < ResponseGraph::kBands; ++b) {
        graph->SetBandFrequency(b, kBandDefaultFrequencies[b]);
        graph->SetBandGain(b, 0);
        graph->SetBandQ(b, 1.4);
        graph->SetBandShape(b, 7);
    }
    return graph;
}

}  // namespace

QWidget* MakeGraphSamples(QWidget* parent) {
    auto* panel = new GraphSamplesPanel(parent);

    ResponseGraph* main = AddGraph(panel, kMainGraph, 6024);
    // The code names both the filter and its slope, so the second call sets the low-pass without
    // replacing the high-pass. The frequency calls tell the two apart by index, 0 and 1.
    main->SetCrossoverCode(20);  // high-pass Butterworth 24 dB/Oct
    main->SetCrossoverFrequency(0, 25);
    main->SetCrossoverCode(25);  // low-pass Linkwitz-Riley 24 dB/Oct
    main->SetCrossoverFrequency(1, 15000);
    main->SetBandShape(1, 6);  // low shelf
    main->SetBandGain(1, 4);
    main->SetBandGain(4, -7.5);
    main->SetBandQ(4, 3);
    main->SetBandShape(13, 5);  // high shelf
    main->SetBandGain(13, -5);
    main->SetBandQ(10, 2.5);
    main->SetBandGain(10, 8);  // selected last: shaded, with its Q handles and value label

    ResponseGraph* small = AddGraph(panel, kSmallGraph, 6025);
    small->SetGraphicMode(true);
    // The loop runs to kBands, not to the length of this list, so a larger kBands needs more gains
    // here.
    const double gains[] = {3, 4, 5, 3, 1, -1, -3, -4, -3, -1, 1, 2, 3, 2, 0};
    for (int b = 0; b < ResponseGraph::kBands; ++b) small->SetBandGain(b, gains[b]);
    small->SetEqOn(false);
    small->SetCrossoverCode(64);  // high-pass off: nothing shaded
    return panel;
}

}  // namespace qv
