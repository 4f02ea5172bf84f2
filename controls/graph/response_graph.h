#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/filter_curves.h"
#include "controls/graph/graph_geometry.h"

class QPainter;

namespace qv {

class BackBuffer;

// The equaliser display and editor of an output page: the combined response of the high-pass
// filter, the low-pass filter and 15 equaliser bands over 19 Hz..20 kHz and -24..+12 dB. Each of
// the 17 sources is a draggable marker ("point"): 0 the high-pass filter, 1 the low-pass filter,
// 2..16 the bands 0..14.
//
// The owner sets values through the setters (which never notify) and reads m_dFreq, m_dQ,
// m_nGain10 and m_nShape after a notification. A user change is sent at once to the parent as
// (the control's identifier, wParam, lParam): (1, 0) for the high-pass point, (2, 0) for the
// low-pass point, (0, band) for a band.
//
// Call SetupBands() once the control has its size and before it is first shown.
class ResponseGraph : public QWidget {
  public:
    static constexpr int kPoints = 17;
    static constexpr int kBands = 15;

    ResponseGraph(QWidget* parent, std::uint32_t id = 0);
    ~ResponseGraph() override;

    // Lays the control out for its present size, draws the sprites and the grid, and puts every
    // point at a starting place (the owner then places them with the setters).
    void SetupBands();

    // b is the band 0..14 (point b + 2). Each setter selects the point it changed (unless a point
    // is being dragged): it becomes the shaded point and shows its value label.
    void SetBandShape(int b, double value);   // 5 high shelf, 6 low shelf, else peaking
    void SetBandFrequency(int b, double hz);  // clamped to 20..20000, snapped to the ladder
    void SetBandQ(int b, double q);           // clamped to 0.4..128, snapped to the Q ladder
    void SetBandGain(int b, double db);       // clamped to -24..+12
    // k 0 high-pass, 1 low-pass; clamped to 19..20000 but not snapped.
    void SetCrossoverFrequency(int k, double hz);
    // An even crossover code goes to the high-pass filter, an odd one to the low-pass filter;
    // anything that is not a crossover code changes nothing.
    void SetCrossoverCode(int code);
    // Graphic mode: bands move only up and down, and the Q handles are hidden.
    void SetGraphicMode(bool on);

    // Recomputes point k's curve and the sum of all curves; the selected-point curve becomes
    // point k's.
    void RecalcPoint(int k);

    // Composes a frame (as a paint does) and draws it into the owner's frame at the control's
    // place in the root window's client coordinates.
    void DrawInto(QPainter& painter);
    void DrawInto(BackBuffer& dc);

    // The last composed frame.
    const QImage& ComposedFrame() const { return m_pLayer; }

    // Geometry in client pixels, for the owner and for tests.
    const graph::GraphRect& PlotRect() const { return m_rcPlot; }
    int ZeroLine() const;
    // Where point p's marker sits, in client pixels.
    QPoint MarkerCentre(int p) const;
    // How far the selected band's Q handles stand from its marker.
    int HandleDistance() const;

    QImage m_pMarkerSheet;
    QImage m_pHandleSheet;
    QImage m_pBypassImage;
    QImage m_pLayer;  // each paint composes the frame here; it stays as the back buffer
    QImage m_pGridLayer;
    bool m_bGridValid = false;
    double m_dScale = 1.0;  // the owner's vertical layout scale: label font and crossover row
    graph::GraphRect m_rcPlot;
    graph::GraphRect m_rcClient;
    double m_dMinFreq = curves::kFmin;
    double m_dMaxFreq = curves::kFmax;
    double m_dLogSpan;
    int m_nPlotWidth = 0;
    int m_nCrossoverRow = 80;
    std::array<QPoint, kPoints> m_ptMarker{};  // x from the plot's left, y from the 0 dB line
    std::vector<int> m_nCurve;                 // W columns of the selected point, then W of the sum
    std::vector<double> m_dResponse;           // 17 rows of W columns, pixels
    std::array<double, kPoints> m_dFreq{};
    std::array<int, kPoints> m_nGain10{};  // tenths of a decibel (bands)
    std::array<double, kPoints> m_dQ{};
    std::array<int, kPoints> m_nShape{};  // 0 also keeps the band at 0 dB while dragged
    int m_nLastPoint = kPoints - 1;
    int m_nPoints = 0;  // columns per curve
    double m_dMaxGain10 = curves::kGmax;
    double m_dMinGain10 = curves::kGmin;
    bool m_bQDragLeft = false;
    bool m_bQDragRight = false;
    bool m_bEqOn = true;  // false: "EQ PASS" is shown; the owner repaints after setting it
    bool m_bRecalcAll = true;
    int m_nDragPoint = 0;  // 0 none, else dragged point + 1
    int m_nSelected = 0;
    bool m_bShowQHandles = true;
    int m_nLabelPoint = 0;
    // Marker x limits of the six frequency limits below.
    std::array<int, 6> m_nLimitX{};
    // Minimum high-pass, low-pass and band frequency, then the three maxima.
    std::array<double, 6> m_dFreqLimit{19, 19, 20, 20000, 20000, 20000};
    bool m_bGraphicMode = false;
    QRgb m_crCurve = qRgba(255, 0, 255, 200);
    QRgb m_crGrid = qRgba(60, 60, 60, 255);
    QRgb m_crGridText = qRgba(240, 240, 240, 240);
    int m_nHighPassCode = 8;
    int m_nLowPassCode = 9;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    static bool IsBand(int p) { return p >= 2 && p < kPoints; }
    static bool IsValidBand(int b) { return b >= 0 && b < kBands; }

    // The plot geometry of the present client size; sizes the curve arrays.
    void TakeClientSize();
    void MakeLayers();
    void DrawGrid();
    // Selects p unless a point is being dragged.
    void Select(int p);
    std::span<double> Row(int k);

    // Composes the frame on m_pLayer, over a copy of the grid layer.
    void ComposeFrame();
    void DrawShadedArea(QPainter& p);
    void DrawSumCurve(QPainter& p);
    void DrawQHandles(QPainter& p);
    void DrawMarkers(QPainter& p);
    void DrawValueLabel(QPainter& p);

    // Interaction.
    void Notify(int p);
    bool HitsPoint(int p, QPoint pos) const;
    int PointAt(QPoint pos) const;  // -1 when no marker is there
    void DragPointTo(int p, QPoint pos);
    void DragQHandleTo(int mx);
    // One step of the wheel or the Up and Down keys on the selected point.
    void StepSelected(bool up);

    curves::ColumnTable m_columns;
    // The value label's font, made for m_dLabelFontScale.
    std::optional<QFont> m_fontLabel;
    double m_dLabelFontScale = 0;
};

}  // namespace qv
