#include "pages/eq_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/ui/ui_text.h"

namespace qv {

namespace {

EqFileDialogHook& Hook() {
    static EqFileDialogHook hook;
    return hook;
}

// The folder of the last file chosen, where the next dialog opens (for this run only).
QString& LastFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

std::optional<EqFileAnswer> Ask(QWidget* parent, const EqFileRequest& request) {
    if (Hook()) return Hook()(request);
    QFileDialog dialog(parent, request.caption, LastFolder());
    dialog.setNameFilters(request.filters);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix is saved as a text file (and asked about if it exists).
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    LastFolder() = QFileInfo(path).absolutePath();
    return EqFileAnswer{path,
                        static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()))};
}

}  // namespace

void SetEqFileDialogHook(EqFileDialogHook hook) {
    Hook() = std::move(hook);
}

std::optional<QString> AskEqFileToOpen(QWidget* parent) {
    const std::optional<EqFileAnswer> answer = Ask(
        parent, {false, UiText(Txt::ImportEq), {UiText(Txt::EqTextFiles), UiText(Txt::AllFiles)}});
    if (!answer || answer->path.isEmpty()) return std::nullopt;
    return answer->path;
}

std::optional<EqSaveTarget> AskEqFileToSave(QWidget* parent) {
    static constexpr EqFileKind kKinds[] = {
        EqFileKind::kParametric, EqFileKind::kParametricOffLines, EqFileKind::kMeasurement};
    const std::optional<EqFileAnswer> answer =
        Ask(parent, {true,
                     UiText(Txt::ExportEq),
                     {UiText(Txt::ParametricEqText), UiText(Txt::ParametricEqTextOff),
                      UiText(Txt::MeasurementFilterFile)}});
    if (!answer || answer->path.isEmpty()) return std::nullopt;
    // An unknown filter (none chosen) writes the first format.
    const int filter = answer->filter >= 0 && answer->filter < 3 ? answer->filter : 0;
    return EqSaveTarget{answer->path, kKinds[filter]};
}

}  // namespace qv
