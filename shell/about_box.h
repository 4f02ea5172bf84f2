#pragma once

#include <QDialog>
#include <QString>

namespace qv {

// When this program was built, local time, as "YYYY-MM-DD HH:MM".
QString BuildStamp();

// The hidden About line (a click in the window's top left corner): its caption and text in the
// current language.
QString AboutCaption();
QString AboutText();

// The About dialog of the window menu.
class AboutBox : public QDialog {
  public:
    explicit AboutBox(QWidget* parent);
};

}  // namespace qv
