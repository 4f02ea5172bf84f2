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
    QString Text() const { return text_; }
    void SetTextStyle(int size, const QString& fontName, QRgb colour, int flags);

    // The fill under the text, drawn only when its alpha byte is not 0.
    void SetFill(QRgb colour);
    // An image of equally wide frames, `frameW` x `frameH` image pixels each, whose current
    // frame is stretched over the label under the text; null for none. Not owned: the owner
    // keeps it alive.
    void SetImage(const QImage* image, double frameW, double frameH);
    void SetFrame(int frame);
    // An undecorated label shows its background only: no fill, image or text.
    void SetDecorated(bool decorated);

  protected:
    void ComposeFace(QPainter& painter) override;
    bool RecapturesEveryFace() const override { return true; }
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QString text_;
    double fontSize_ = 12.0;
    QRgb textColour_ = 0xFF000000;
    QString fontName_ = QStringLiteral("宋体");
    int fontStyle_ = 0;
    int textFlags_ = 0;
    int frame_ = 0;
    double frameW_ = 0;
    double frameH_ = 0;
    const QImage* image_ = nullptr;
    bool decorated_ = true;
    QRgb fill_ = 0;
};

}  // namespace qv
