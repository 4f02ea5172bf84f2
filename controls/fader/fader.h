#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "controls/skinned_control.h"

namespace qv {

// The horizontal fader of the main window: a skinned track with a thumb that is dragged, clicked,
// scrolled or moved with the arrow keys, a caption above the track and, in toggle mode, a small
// two-state button at the right end of a shorter track.
//
// Every change is sent at once to the parent as (the fader's identifier, m_nTag, the value
// truncated toward zero). The parent reads m_nToggleState itself when it needs it.
//
// The owner writes the public members directly after construction (m_nTag, m_dMax,
// m_bToggleMode, m_crText, m_pBackground, m_bShown, m_pSkin via LoadSkin) and sets m_bReady
// last; nothing is drawn before that.
class Fader : public SkinnedControl<QWidget> {
  public:
    // The skin sheet's reference frame: the first 170 x 33 pixels of the 340 x 33 sheet.
    static constexpr int kRefWidth = 170;
    static constexpr int kRefHeight = 33;

    Fader(QWidget* parent, std::uint32_t id);

    // Loads the fader sheet (image 144) into m_pSkin. Without it only the caption is drawn.
    void LoadSkin();

    // In toggle mode a value at or above m_nToggleOffset turns the toggle on and puts
    // x - m_nToggleOffset on the track. Takes the focus, highlights the thumb and repaints at
    // once. The value is neither snapped nor clamped here; the next face drawing clamps it.
    void SetValue(double x);
    // Stores the caption and repaints at once.
    void SetText(const QString& text);
    // Stores the caption without repainting at once.
    void SetTextQuiet(const QString& text);
    QString Text() const { return m_strText; }

    // Recomputes the scaled skin geometry from the client size and the mode. The fader does it
    // itself before it draws or hit-tests whenever size or mode changed since the last time.
    void UpdateGeometry();

    // Rounds x to the grid of its range (whole numbers at or above m_dFineLimit, m_dFineStep
    // below) and clamps it to [m_dMin, m_dMax].
    double Snap(double x) const;
    // One step up or down (1 above the fine limit, 0.1 below), snapped; marks the face stale.
    void StepUp();
    void StepDown();

    // The track x that stands for value v, and its inverse.
    double ValueToX(double v) const;
    double XToValue(double x) const;
    // The thumb's hit rectangle at the current value, in client pixels.
    QRect ThumbRect();

    int m_nTag = 0;
    int m_bHighlight = 0;  // 1 after a click or SetValue, 0 after losing the focus
    int m_nDragging = 0;
    QString m_strText;
    QString m_strFormat;  // when set, the caption is rebuilt from the value at every face
    bool m_bToggleMode = false;
    int m_nToggleState = 0;  // 0 (off) or m_nToggleOffset (on)
    int m_nToggleOffset = 500;
    QRect m_rcToggle;  // toggle button area in client pixels
    QRgb m_crText = 0xFF9D9D9D;
    double m_dMin = 0.0;
    double m_dValue = 0.0;
    double m_dMax = 100.0;
    double m_dMinX = 0.0;
    double m_dMaxX = 0.0;
    double m_dTrackY = 0.0;
    int m_nThumbW = 0;
    int m_nThumbH = 0;
    double m_dFineLimit = 0.0;
    QImage m_pSkin;  // null when there is none
    bool m_bReady = false;
    double m_dFineStep = 0.1;
    bool m_bShown = true;   // false: only the background is shown and the mouse is ignored
    bool m_bActive = true;  // false: no thumb is drawn and the mouse is ignored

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
    bool TakesMouse() const { return m_bShown && m_bActive; }
    // A hidden widget gets its resize event only when shown, and the owner may switch toggle
    // mode after sizing: the geometry follows size and mode on demand.
    void SyncGeometry();
    void Notify();
    // Handles the arrow keys; true when the key was consumed.
    bool HandleKey(int key);
    void DrawCaption(QPainter& painter);

    QSize m_szGeometry;  // size and mode the geometry was computed for
    bool m_bGeometryToggle = false;
};

}  // namespace qv
