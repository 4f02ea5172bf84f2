#pragma once

#include <QPainter>
#include <QWidget>

#include "controls/back_buffer.h"
#include "controls/skinned_control.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/skin.h"

namespace qv {

// A fixed-size gallery panel standing on a piece of the main window's page skin, with small
// captions painted into its background. Controls placed on it take that background as their
// own (SetUp), so their faces look as they do on a page.
class ValueSamplePanel : public MessageWindow<QWidget> {
  public:
    ValueSamplePanel(QWidget* parent, QSize size) : MessageWindow(parent) {
        setFixedSize(size);
        background_ = BackBuffer(QRect(QPoint(), size));
        QPainter p(&background_.Image());
        p.fillRect(rect(), QColor(0x1c, 0x20, 0x25));
        // A piece of the page area of the main window's skin, when the program has one.
        const QImage skin = LoadSkinPng(kSkinMainBackground);
        if (!skin.isNull()) p.drawImage(QPoint(), skin, QRect(QPoint(12, 118), size));
    }

    // Paints a small caption into the background.
    void Caption(const QRect& place, const QString& text, QRgb colour = 0xFF9DA6B3) {
        QPainter p(&background_.Image());
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(MakeFont(QStringLiteral("微软雅黑"), 12));
        p.setPen(QColor::fromRgba(colour));
        p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    // Copies `source` of the main window's skin to `at`, e.g. the housing a fader sits in.
    void SkinPiece(const QRect& source, QPoint at) {
        const QImage skin = LoadSkinPng(kSkinMainBackground);
        if (skin.isNull()) return;
        QPainter p(&background_.Image());
        p.drawImage(at, skin, source);
    }

    // Gives a control this panel's background, in the panel's coordinates.
    template <class Base>
    void SetUp(SkinnedControl<Base>* control, const QRect& place) {
        control->setGeometry(place);
        control->SetBackground(&background_, kAncestorParent);
    }

  protected:
    std::intptr_t OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, background_.Image());
    }

    BackBuffer background_;
};

}  // namespace qv
