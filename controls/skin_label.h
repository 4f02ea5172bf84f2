#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/skinned_control.h"

namespace qv {

// A text label drawn over the page background, optionally over a colour fill or one frame of an
// image: captions, read-outs and coloured indicators. Text wider or taller than the label stays
// centred on it and spills equally over both sides.
class SkinLabel : public SkinnedControl<QWidget> {
  public:
    explicit SkinLabel(QWidget* parent, std::uint32_t id = 0);

    // Stores the text and repaints at once.
    void SetText(const QString& text);
    QString Text() const { return m_strText; }
    void SetTextStyle(int size, const QString& fontName, QRgb colour, int flags);

    QString m_strText;
    double m_fFontSize = 12.0;
    QRgb m_crText = 0xFF000000;
    QString m_strFontName = QStringLiteral("宋体");
    int m_nFontStyle = 0;
    int m_nTextFlags = 0;
    int m_nFrame = 0;
    double m_fFrameW = 0;
    double m_fFrameH = 0;
    const QImage* m_pImage = nullptr;  // not owned; the owner keeps it alive
    int m_nDecorate = 1;
    QRgb m_crFill = 0;  // drawn only when its alpha byte is not 0

  protected:
    void ComposeFace(QPainter& painter) override;
    bool RecapturesEveryFace() const override { return true; }
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace qv
