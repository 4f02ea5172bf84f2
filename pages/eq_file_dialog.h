#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace qv {

// Where the EQ exchange asks the user for a file: the desktop's file dialog, or whatever a test
// puts in its place, so that no test ever waits on a modal dialog.

// The formats an export can write, in the order of the save dialog's filters.
enum class EqFileKind { kParametric, kParametricOffLines, kMeasurement };

struct EqSaveTarget {
    QString path;
    EqFileKind kind = EqFileKind::kParametric;
};

// The file to import; nothing when the user cancels.
std::optional<QString> AskEqFileToOpen(QWidget* parent);
// The file to export to and its format; nothing when the user cancels.
std::optional<EqSaveTarget> AskEqFileToSave(QWidget* parent);

// What the dialog would be asked, and what a test answers in its place.
struct EqFileRequest {
    bool save = false;
    QString caption;
    QStringList filters;  // "Name (*.txt)", in order
};
struct EqFileAnswer {
    QString path;
    int filter = 0;  // index into the request's filters (-1: none of them)
};
using EqFileDialogHook = std::function<std::optional<EqFileAnswer>(const EqFileRequest& request)>;
void SetEqFileDialogHook(EqFileDialogHook hook);

}  // namespace qv
