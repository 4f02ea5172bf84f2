#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "controls/skinned_control.h"

namespace qv {

// The push and toggle button of the pages and the main window. Its face is one frame of a
// horizontal strip of equally wide frames, with an optional caption. A click is posted to the
// parent as (its identifier, tag, tag) when the button is released, wherever that is.
class SkinButton : public SkinnedControl<QWidget> {
  public:
    // The caption colours of the skin's buttons: light on the dark face, dark on the lit one.
    static constexpr QRgb kCaptionText = 0xC8FAFAFA;
    static constexpr QRgb kCaptionTextOn = 0xC8000000;

    SkinButton(QWidget* parent, std::uint32_t id);

    // Takes the frame strip `pngId` for the button's current client size: the number of frames
    // is the image width divided by the client width.
    void LoadSkin(const BackBuffer* background, int pngId);
    // The same with an image at hand (a missing image leaves the button without frames).
    void LoadSkinImage(const BackBuffer* background, const QImage& image);

    void SetTextStyle(double size, const QString& fontName, QRgb normalColour, QRgb onColour,
                      int flags);
    // 0 plain, 1 toggle off, 2 toggle on; changes the face only and posts nothing.
    void SetToggle(int toggle);

    void SetText(const QString& text);
    // What the click message carries in wParam and lParam; the face does not show it.
    void SetTag(int tag) { tag_ = tag; }
    // A button that is not clickable ignores presses; the hover still shows.
    void SetClickable(bool clickable) { clickable_ = clickable; }
    // Shows or clears the hover frame (and the hand cursor) as the mouse does; the next move
    // of the mouse over the button follows the mouse again.
    void SetHover(bool hover);

    QString Text() const { return text_; }
    // The caption's size in pixels, as last set.
    double FontSize() const { return fontSize_; }
    // The caption colour in use: the "on" colour while toggled on, else the normal one.
    QRgb TextColour() const { return textColour_; }
    // The frame of the strip shown (0 off, 1 on) and how many the strip holds.
    int Frame() const { return frame_; }
    int FrameCount() const { return frames_; }
    // 0 plain, 1 toggle off, 2 toggle on.
    int ToggleState() const { return toggle_; }
    bool IsHovered() const { return hover_; }

  protected:
    void ComposeFace(QPainter& painter) override;
    void OnBackgroundCaptured() override;

    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    // The hit area in client pixels.
    QRect HitArea() const;
    void TrackHover(const QPoint& pos);

    QString text_;
    double fontSize_ = 0;
    int textFlags_ = 0;
    QRectF textBox_;  // the caption's box, computed with the layout
    QString fontName_ = QStringLiteral("宋体");
    int fontStyle_ = 0;
    QFont font_;
    QRgb textColour_ = 0xFF000000;
    QRgb normalColour_ = 0xFF000000;
    QRgb onColour_ = 0xFF000000;
    int frame_ = 0;
    int hoverFrame_ = 2;  // drawn over the face while the mouse is over the button
    int frames_ = 4;
    QImage skin_;    // null when there is none
    QRect refRect_;  // client rectangle when the image was loaded: the hit and caption area
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    int tag_ = 0;
    bool hover_ = false;
    bool pressed_ = false;  // the left button went down inside
    bool clickable_ = true;
    bool tracking_ = false;  // hover is being tracked, so that leaving is noticed
    int toggle_ = 0;
    bool shown_ = true;   // false: the face shows the background only and the mouse is ignored
    bool active_ = true;  // false: the mouse is ignored and no hover frame is drawn
};

}  // namespace qv
