#pragma once

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controls/graph/curve_stroke.h"
#include "controls/graph/graph_geometry.h"
#include "controls/graph/translucent_layer.h"
#include "dsp/filter_curves.h"
#include "params/slot_map.h"

class QPainter;

namespace qv {

class BackBuffer;

// The equaliser display and editor of an output page: the combined response of the high-pass
// filter, the low-pass filter and 15 equaliser bands over 19 Hz..20 kHz and -24..+12 dB. Each of
// the 17 sources is a draggable marker ("point"): 0 the high-pass filter, 1 the low-pass filter,
// 2..16 the bands 0..14.
//
// The owner sets values through the setters, which never notify and schedule the repaint of what
// they change, and reads Frequency(), Q(), Gain10() and Shape() of the point after a
// notification. A user change is sent at once to the parent as (the control's identifier,
// wParam, lParam): (1, 0) for the high-pass point, (2, 0) for the low-pass point, (0, band) for a
// band.
//
// Call SetupBands() once the control has its size and before it is first shown.
class ResponseGraph : public QWidget {
  public:
    static constexpr int kBands = slot_map::kBandCount;
    static constexpr int kPoints = 2 + kBands;  // the high-pass, the low-pass, the bands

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
    // k 0 high-pass, 1 low-pass; snapped to the band ladder like a band (20..20000), the
    // entry the crossover edits show.
    void SetCrossoverFrequency(int k, double hz);
    // An even crossover code goes to the high-pass filter, an odd one to the low-pass filter;
    // anything that is not a crossover code changes nothing.
    void SetCrossoverCode(int code);
    // Graphic mode: bands move only up and down, and the Q handles are hidden.
    void SetGraphicMode(bool on);
    // Off shows "EQ PASS" over the curves.
    void SetEqOn(bool on);
    bool IsEqOn() const { return eqOn_; }
    // The owner's vertical layout scale, set just before it moves and resizes the control: the
    // value label's font follows it at the next frame, the crossover row at the next size change.
    void SetScale(double scale);
    // The sum curve, the grid lines and the grid labels (ARGB).
    void SetColours(QRgb curve, QRgb grid, QRgb gridText);

    // Recomputes point k's curve and the sum of all curves; the selected-point curve becomes
    // point k's.
    void RecalcPoint(int k);

    // Composes a frame (as a paint does) and draws it into the owner's frame at the control's
    // place in the root window's client coordinates.
    void DrawInto(QPainter& painter);
    void DrawInto(BackBuffer& dc);

    // Point p's values (p 0..16): hertz, Q, tenths of a decibel and band shape. Q, gain and shape
    // mean something for the bands only.
    double Frequency(int p) const { return frequency_[p]; }
    double Q(int p) const { return q_[p]; }
    int Gain10(int p) const { return gain10_[p]; }
    int Shape(int p) const { return shape_[p]; }
    int HighPassCode() const { return highPassCode_; }
    int LowPassCode() const { return lowPassCode_; }

    // The shaded point, the point whose value label is shown, and the point being dragged (-1
    // for none).
    int SelectedPoint() const { return selected_; }
    int LabelPoint() const { return labelPoint_; }
    int DraggedPoint() const { return draggedPoint_; }
    bool IsLeftQHandleDragged() const { return qDragLeft_; }
    bool IsRightQHandleDragged() const { return qDragRight_; }
    bool IsGraphicMode() const { return graphicMode_; }
    bool AreQHandlesShown() const { return showQHandles_; }

    // Columns per curve (the plot width); the selected point's curve in the first Columns()
    // entries of Curves() and the sum in the next, both in whole pixels from the 0 dB line; the
    // curve of every point, Columns() entries per point from point 0, in Responses().
    int Columns() const { return plotWidth_; }
    std::span<const int> Curves() const { return curve_; }
    std::span<const double> Responses() const { return response_; }

    // The last composed frame, the grid it starts from and the sprites drawn over it.
    const QImage& ComposedFrame() const { return layer_; }
    const QImage& GridLayer() const { return gridLayer_; }
    const QImage& MarkerSheet() const { return markerSheet_; }
    const QImage& HandleSheet() const { return handleSheet_; }
    const QImage& BypassImage() const { return bypassImage_; }

    // Geometry in client pixels, for the owner and for tests.
    const graph::GraphRect& PlotRect() const { return plot_; }
    int ZeroLine() const;
    // Where point p's marker sits, in client pixels.
    QPoint MarkerCentre(int p) const;
    // How far the selected band's Q handles stand from its marker.
    int HandleDistance() const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    static constexpr double kMaxGain10 = curves::kGmax;
    static constexpr double kMinGain10 = curves::kGmin;
    // Minimum high-pass, low-pass and band frequency, then the three maxima: the ends of the
    // ladder every point stands on.
    static constexpr std::array<double, 6> kFreqLimit{20, 20, 20, 20000, 20000, 20000};

    static bool IsBand(int p) { return p >= 2 && p < kPoints; }
    static bool IsValidBand(int b) { return b >= 0 && b < kBands; }

    // The plot geometry of the present client size; sizes the curve arrays.
    void TakeClientSize();
    void MakeLayers();
    void DrawGrid();
    // Selects p unless a point is being dragged.
    void Select(int p);
    std::span<double> Row(int k);

    // What a frame draws over the grid, worked out from the points before it is drawn.
    struct FrameLayout {
        std::vector<QPointF> outline;  // the shaded area's outline; empty: no shaded area
        QPainterPath fill;             // the shaded area
        QRegion fillInk;               // where it lies
        std::vector<QPointF> sum;      // the sum curve
        QString label;
        QRectF labelBox;
        QRegion ink;  // every pixel the frame may change over the grid
    };
    // The layout of the present state.
    FrameLayout LayOutFrame();
    // Repaints what the next frame changes: the last frame's ink and the next one's.
    void ScheduleFrame();
    // Repaints everything; the next frame starts from the whole grid.
    void ScheduleFullFrame();

    // Composes the frame on layer_ over the grid layer.
    void ComposeFrame();
    // The plot rectangle in client pixels, and where the bypass picture goes.
    QRect PlotArea() const;
    QRect BypassArea() const;
    const QFont& LabelFont();
    QPoint MarkerCell(int point) const;
    void DrawQHandles(QPainter& p);
    void DrawMarkers(QPainter& p);

    // Interaction.
    void Notify(int p);
    bool HitsPoint(int p, QPoint pos) const;
    int PointAt(QPoint pos) const;  // -1 when no marker is there
    void DragPointTo(int p, QPoint pos);
    void DragQHandleTo(int mx);
    // One step of the wheel or the Up and Down keys on the selected point.
    void StepSelected(bool up);

    QImage markerSheet_;
    QImage handleSheet_;
    QImage bypassImage_;
    QImage layer_;  // each paint composes the frame here; it stays as the back buffer
    QImage gridLayer_;
    bool gridValid_ = false;
    double scale_ = 1.0;  // the owner's vertical layout scale: label font and crossover row
    graph::GraphRect plot_;
    int plotWidth_ = 0;  // also the columns per curve
    int crossoverRow_ = 80;
    std::array<QPoint, kPoints> marker_{};  // x from the plot's left, y from the 0 dB line
    std::vector<int> curve_;                // W columns of the selected point, then W of the sum
    std::vector<double> response_;          // 17 rows of W columns, pixels
    std::array<double, kPoints> frequency_{};
    std::array<int, kPoints> gain10_{};  // tenths of a decibel (bands)
    std::array<double, kPoints> q_{};
    std::array<int, kPoints> shape_{};  // 0 also keeps the band at 0 dB while dragged
    bool qDragLeft_ = false;
    bool qDragRight_ = false;
    bool eqOn_ = true;  // false: "EQ PASS" is shown
    bool recalcAll_ = true;
    int draggedPoint_ = -1;  // -1 none
    int selected_ = 0;
    bool showQHandles_ = true;
    int labelPoint_ = 0;
    // Marker x limits of the six frequency limits.
    std::array<int, 6> limitX_{};
    bool graphicMode_ = false;
    QRgb curveColour_ = qRgba(255, 0, 255, 200);
    QRgb gridColour_ = qRgba(60, 60, 60, 255);
    QRgb gridTextColour_ = qRgba(240, 240, 240, 240);
    int highPassCode_ = 8;
    int lowPassCode_ = 9;
    curves::ColumnTable columnTable_;
    // The value label's font, made for labelFontScale_.
    std::optional<QFont> labelFont_;
    double labelFontScale_ = 0;
    // The curves' translucent strokes and fill.
    graph::CurveStroke stroke_;
    graph::TranslucentLayer translucent_;
    QRegion lastInk_;        // what the frame in layer_ drew over the grid
    bool fullFrame_ = true;  // the next frame starts from the whole grid
};

}  // namespace qv
