#include "pages/preset_list.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <vector>

#include "link/device_job.h"
#include "link/link_context.h"
#include "platform/ui/message.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_text.h"
#include "presets/preset_file.h"
#include "presets/preset_name.h"
#include "presets/preset_places.h"
#include "text/notice_texts.h"

namespace qv {

namespace {

// Where a row keeps the folder of its file.
constexpr int kFolderRole = Qt::UserRole;

std::string ToStd(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

PresetList::PresetList(QWidget* parent, const ModeWindowContext& context)
    : ModeListView(parent, kId), context_(context) {}

void PresetList::Refresh() {
    if (IsEditing()) {
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    const std::vector<PresetEntry> presets = ListPresets();
    setRowCount(0);
    setRowCount(static_cast<int>(presets.size()) + 1);
    int row = 0;
    for (const PresetEntry& preset : presets) {
        SetRow(row, QString::number(row + 1), FromUtf8(preset.fileName));
        QTableWidgetItem* name = item(row, kNameColumn);
        name->setData(kFolderRole, FromUtf8(preset.folder));
        name->setToolTip(FromUtf8(preset.Path()));
        ++row;
    }
    SetRow(row, QString::number(row + 1), QString());
}

std::string PresetList::FolderOf(int row) const {
    const QTableWidgetItem* name = item(row, kNameColumn);
    return name == nullptr ? std::string() : ToStd(name->data(kFolderRole).toString());
}

std::string PresetList::RowTarget(int row) const {
    // A listed row names exactly its file; a name typed here is looked up where saves land.
    return FolderOf(row) + ToStd(NameAt(row));
}

void PresetList::OnRightClick(int row, const QPoint& globalPos) {
    if (IsEditing()) EndEditing();
    // Below the rows the menu is the empty row's: the place for a new preset.
    if (row < 0) {
        row = rowCount() - 1;
        selectRow(row);
    }
    const bool named = !NameAt(row).isEmpty();
    QMenu menu(this);
    QAction* save = menu.addAction(UiText(Txt::SaveToPc));
    QAction* load = menu.addAction(UiText(Txt::LoadToDsp));
    menu.addAction(UiText(Txt::Browser));  // offered, and has nothing to do
    QAction* remove = menu.addAction(UiText(Txt::Delete));
    save->setEnabled(!named);
    load->setEnabled(named);
    remove->setEnabled(named);
    QAction* chosen = RunModeMenu(context_, menu, globalPos);
    if (chosen == save) {
        SaveToPc(row);
    } else if (chosen == load) {
        LoadToDsp(row);
    } else if (chosen == remove) {
        DeleteRow(row);
    }
}

// --- save to pc ---

void PresetList::SaveToPc(int row) {
    if (row < 0 || row >= rowCount()) return;
    if (context_.link->state.LinkUp() == 0) {
        ShowMessage(kBoxOk, GetText(Txt::NoDevice));
        return;
    }
    OpenEditor(row);
}

void PresetList::OpenEditor(int row) {
    if (IsEditing()) CancelEditing();
    editRow_ = row;
    editor_ = new QLineEdit(viewport());
    SetControlId(editor_, kEditId);
    editor_->setFont(font());
    editor_->setGeometry(visualRect(model()->index(row, kNameColumn)));
    editor_->setText(NameAt(row));
    editor_->installEventFilter(this);
    // Enter takes the name as leaving the edit does, rather than reaching the window.
    connect(editor_, &QLineEdit::returnPressed, this, &PresetList::EndEditing);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->end(false);
}

bool PresetList::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editor_) {
        if (e->type() == QEvent::FocusOut) {
            // Another window coming forward, or the edit's own menu, is no end of editing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                EndEditing();
            }
        } else if (e->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            CancelEditing();
            return true;
        }
    }
    return ModeListView::eventFilter(watched, e);
}

QString PresetList::CloseEditor() {
    QLineEdit* editor = std::exchange(editor_, nullptr);
    if (editor == nullptr) return {};
    editor->removeEventFilter(this);
    editor->disconnect(this);
    const QString text = editor->text();
    editor->hide();
    editor->deleteLater();
    return text;
}

void PresetList::CancelEditing() {
    if (!IsEditing()) return;
    CloseEditor();
    setFocus(Qt::OtherFocusReason);
    if (refreshPending_) Refresh();
}

void PresetList::EndEditing() {
    if (!IsEditing()) return;
    const int row = editRow_;
    const QString typed = CloseEditor();
    SetRow(row, item(row, kNumberColumn)->text(), typed);
    // A save asked for now refreshes the list when it ends; until then its row stays.
    if (SaveUnderName(row, typed)) {
        refreshPending_ = false;
    } else if (refreshPending_) {
        Refresh();
    }
}

bool PresetList::SaveUnderName(int row, const QString& typed) {
    std::string name = ToStd(typed);
    if (name.empty()) return false;
    const auto clearCell = [this, row] { item(row, kNameColumn)->setText(QString()); };
    // Refused before any file is touched: the name must stay a plain file name in the preset
    // folders ('*' and '?' would also be taken as wildcards elsewhere).
    if (CheckPresetName(name) != PresetNameProblem::kNone) {
        ShowMessage(kBoxOk,
                    "\"" + name + "\"\n" + std::string(InCurrentLanguage(kPresetNameRefused)));
        clearCell();
        return false;
    }
    name = AddPresetExtension(name);
    PresetFile probe;
    if (probe.PresetExists(name) != 0) {
        // The name on a line of its own: the question's text follows it directly otherwise.
        const int answer =
            ShowMessage(kBoxOkCancel, name + "\n" + std::string(GetText(Txt::FileAlreadyExists)),
                        GetText(Txt::Warning));
        if (answer != kAnswerOk) {
            clearCell();
            return false;
        }
    }
    context_.requestJob(JobRequest::SavePreset(name));
    item(row, kNameColumn)->setText(FromUtf8(name));
    AppendEmptyRow(row + 1);
    return true;
}

void PresetList::AppendEmptyRow(int row) {
    insertRow(row);
    SetRow(row, QString::number(row + 1), QString());
}

// --- load to DSP, delete ---

void PresetList::LoadToDsp(int row) {
    if (NameAt(row).isEmpty()) {
        ShowMessage(kBoxOk, GetText(Txt::NoFiles));
        return;
    }
    context_.requestJob(JobRequest::LoadPreset(AddPresetExtension(RowTarget(row))));
}

void PresetList::DeleteRow(int row) {
    PresetRemoval removal = PresetRemoval::kMissing;
    if (!NameAt(row).isEmpty()) {
        const std::string target = RowTarget(row);
        removal = FolderOf(row).empty() ? RemovePreset(target) : RemovePresetFile(target);
    }
    // Only a file that is really gone is reported as deleted.
    ShowMessage(kBoxOk, GetText(removal == PresetRemoval::kRemoved ? Txt::SuccessfullyDelete
                                                                   : Txt::DeleteFailedNoFiles));
    Refresh();
}

void PresetList::OnJobFinished(const JobOutcome& outcome) {
    // A save that worked shows its file where it landed; one that failed drops the typed name.
    if (outcome.request.job == DeviceJob::kSavePreset) Refresh();
}

}  // namespace qv
