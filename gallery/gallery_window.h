#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "controls/back_buffer.h"
#include "controls/progress_panel.h"
#include "platform/ui/message.h"

namespace qv {

// One window with every control of the kit in its states, on the main window's skin: a place to
// look at the artwork and try the controls by hand.
class GalleryWindow : public MessageWindow<QWidget> {
  public:
    GalleryWindow();

  protected:
    std::intptr_t OnMessage(std::uint32_t number, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    SkinButton* AddButton(const QRect& place, int skin, const QString& text, int toggle);
    SkinComboBox* AddCombo(const QRect& place);
    SkinLabel* AddLabel(const QRect& place, const QString& text, double size = 14,
                           QRgb colour = 0xFFBAC2D0, int flags = 0);

    BackBuffer skin_;
    ProgressPanel* progress_ = nullptr;
    QImage progressStartImage_;
    QImage progressHalfImage_;
    QImage faderImage_;
    QImage bandImage_;
    QImage iconImage_;
    QImage eqButtonImage_;
    SkinLabel* status_ = nullptr;
};

}  // namespace qv
