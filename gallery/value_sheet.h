#pragma once

#include <QWidget>

namespace qv {

// The gallery's second sheet, shown below the kit: the value controls (band strips, faders,
// numeric boxes) and the response graph, each on a panel of its own.
class ValueSheet : public QWidget {
  public:
    explicit ValueSheet(QWidget* parent = nullptr);
};

// The kit sheet above the value sheet, as one widget (what the screenshot renders).
QWidget* MakeGallerySheets();

}  // namespace qv
