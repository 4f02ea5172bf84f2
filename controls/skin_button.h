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
// parent as (its identifier, m_nTag, m_nTag) when the button is released, wherever that is.
class SkinButton : public SkinnedControl<QWidget> {
  public:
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
    QString Text() const { return m_strText; }

    QString m_strText;
    double m_fFontSize = 0;
    int m_nTextFlags = 0;
    QRectF m_rcText;
    QString m_strFontName = QStringLiteral("宋体");
    QRgb m_crCurrent = 0xFF000000;
    int m_nFontStyle = 0;
    QRgb m_crNormal = 0xFF000000;
    QRgb m_crOn = 0xFF000000;
    int m_nFrame = 0;
    int m_nHoverFrame = 2;
    int m_nFrames = 4;
    QImage m_pSkin;  // null when there is none
    QRect m_rcRef;   // client rectangle when the image was loaded: the hit and caption area
    double m_fScaleX = 1.0;
    double m_fScaleY = 1.0;
    int m_nTag = 0;
    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_bClickable = true;
    bool m_bTracking = false;
    bool m_bReady = false;
    int m_nToggle = 0;
    bool m_bShown = true;
    bool m_bActive = true;

    // The hit area in client pixels.
    QRect HitArea() const;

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
    void TrackHover(const QPoint& pos);
    void SetHover(bool hover);

    QFont m_font;
};

}  // namespace qv
