#pragma once

#include <QDialog>
#include <QString>

namespace qv {

// The hidden About line (a click in the window's top left corner): its caption and text in the
// current language. Its build time is the one --version shows the day of.
QString AboutCaption();
QString AboutText();

// The About dialog of the window menu.
class AboutBox : public QDialog {
  public:
    explicit AboutBox(QWidget* parent);
};

}  // namespace qv
