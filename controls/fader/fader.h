#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "assets/skin_geometry.h"
#include "controls/skinned_control.h"

namespace qv {

// The horizontal fader of the main window: a skinned track with a thumb that is dragged, clicked,
// scrolled or moved with the arrow keys, a caption above the track and, in toggle mode, a small
// two-state button at the right end of a shorter track.
//
// Every change is sent at once to the parent as (the fader's identifier, Tag(), the value
// truncated toward zero). The parent reads IsToggleOn() itself when it needs it.
//
// The owner configures the fader after construction (tag, range, toggle mode, caption colour)
// and calls Init, which makes it live; nothing is drawn before that.
class Fader : public SkinnedControl<QWidget> {
  public:
    // The skin sheet's reference frame: the first 170 x 33 pixels of the 340 x 33 sheet.
    static constexpr int kRefWidth = skin::kFaderFrame.width;
    static constexpr int kRefHeight = skin::kFaderFrame.height;
    // While the toggle is on, the value the owner stores is the track value plus this offset;
    // SetValue turns the toggle on for a value at or above it.
    static constexpr int kToggleOffset = 500;

    // The skin geometry scaled to the client size and the mode, in client pixels.
    struct Geometry {
        double minX = 0.0;    // the track x that stands for the minimum
        double maxX = 0.0;    // the track x that stands for the maximum
        double trackY = 0.0;  // the track's centre line
        int thumbW = 0;
        int thumbH = 0;
        QRect toggle;  // the toggle button's area
    };

    Fader(QWidget* parent, std::uint32_t id);

    // Loads the fader sheet, takes `background` as the background source and makes the control
    // live: from now on its face is drawn.
    void Init(const BackBuffer* background);
    // Loads the fader sheet (image 144). Without it only the caption is drawn.
    void LoadSkin();
    // Takes `sheet` (laid out like image 144) as the skin; a null image draws none.
    void SetSkin(const QImage& sheet);

    // The number every notification carries as its wParam.
    void SetTag(int tag);
    int Tag() const { return tag_; }
    // The range the value is kept in when it is drawn, snapped or stepped.
    void SetRange(double min, double max);
    double Minimum() const { return min_; }
    double Maximum() const { return max_; }
    // Values at or above the limit step by 1 and snap to whole numbers, values below it by 0.1.
    void SetFineLimit(double limit);
    // Toggle mode gives the fader the toggle button and a shorter track.
    void SetToggleMode(bool on);
    bool IsToggleMode() const { return toggleMode_; }
    void SetToggleOn(bool on);
    bool IsToggleOn() const { return toggleOn_; }
    // The thumb drawn in its highlighted look (as after a click), without taking the focus.
    void SetHighlight(bool on);
    bool IsHighlighted() const { return highlight_; }
    // false: only the background is shown and the mouse is ignored.
    void SetShown(bool shown);
    // false: no thumb is drawn and the mouse is ignored.
    void SetActive(bool active);
    void SetTextColour(QRgb colour);
    // When not empty, the caption is rebuilt from the value with this format at every face.
    void SetFormat(const QString& format);

    // In toggle mode a value at or above kToggleOffset turns the toggle on and puts
    // x - kToggleOffset on the track. Takes the focus, highlights the thumb and repaints at
    // once. The value is neither snapped nor clamped here; the next face drawing clamps it.
    void SetValue(double x);
    // Puts v on the track as it is: no toggle, focus or highlight change, no clamping before the
    // next face drawing.
    void SetTrackValue(double v);
    // The track value as stored (inside the range once a face was drawn).
    double Value() const { return value_; }
    bool IsDragging() const { return dragging_; }

    // Stores the caption and repaints at once.
    void SetText(const QString& text);
    // Stores the caption without repainting at once.
    void SetTextQuiet(const QString& text);
    QString Text() const { return text_; }

    // Rounds x to the grid of its range (whole numbers at or above the fine limit, 0.1 below)
    // and clamps it to the range.
    double Snap(double x) const;
    // One step up or down (1 above the fine limit, 0.1 below), snapped; marks the face stale.
    void StepUp();
    void StepDown();

    // The track x that stands for value v, and its inverse.
    double ValueToX(double v) const;
    double XToValue(double x) const;
    // The thumb's hit rectangle at the current value, in client pixels.
    QRect ThumbRect();
    // The scaled geometry as last computed; hit-testing or drawing brings it up to date.
    const Geometry& ScaledGeometry() const { return geometry_; }

  protected:
    void ComposeFace(QPainter& painter) override;

    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    static constexpr double kFineStep = 0.1;

    bool TakesMouse() const { return shown_ && active_; }
    // Recomputes the scaled skin geometry from the client size and the mode.
    void UpdateGeometry();
    // A hidden widget gets its resize event only when shown, and the owner may switch toggle
    // mode after sizing: the geometry follows size and mode on demand.
    void SyncGeometry();
    void Notify();
    // Handles the arrow keys; true when the key was consumed.
    bool HandleKey(int key);
    void DrawCaption(QPainter& painter);

    int tag_ = 0;
    bool highlight_ = false;  // set by a click or SetValue, cleared by losing the focus
    bool dragging_ = false;
    QString text_;
    QString format_;
    bool toggleMode_ = false;
    bool toggleOn_ = false;
    QRgb textColour_ = 0xFF9D9D9D;
    double min_ = 0.0;
    double value_ = 0.0;
    double max_ = 100.0;
    double fineLimit_ = 0.0;
    Geometry geometry_;
    QImage skin_;  // null when there is none
    bool ready_ = false;
    bool shown_ = true;
    bool active_ = true;
    QSize geometrySize_;  // size and mode the geometry was computed for
    bool geometryToggle_ = false;
};

}  // namespace qv
