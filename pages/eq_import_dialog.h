#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// Shows the fidelity report of an EQ import before anything is sent: the output the filters go
// to, that the other output follows while "Joint" is on, and the report. OK applies the import,
// Cancel (or closing the dialog) leaves everything as it was.
class EqImportDialog : public QDialog {
  public:
    // `output` is the output's number as the user sees it (1 or 2); `report` the fidelity report
    // in the current language, laid out for a fixed-pitch font.
    EqImportDialog(QWidget* parent, const QString& title, int output, bool joint,
                   const QString& report);

    QString Heading() const;
    QString JointNote() const;  // empty while "Joint" is off
    QString Report() const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Shows the dialog until it is answered: true for OK.
    bool Run();

  private:
    QLabel* heading_ = nullptr;
    QLabel* joint_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Lets tests answer the dialog without showing it: the hook gets the built dialog and returns
// true for OK.
using EqImportDialogHook = std::function<bool(EqImportDialog& dialog)>;
void SetEqImportDialogHook(EqImportDialogHook hook);

}  // namespace qv
