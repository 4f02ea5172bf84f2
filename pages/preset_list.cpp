#include "pages/preset_list.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <utility>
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

// Where a row keeps the folder of its file, and which asked-for save it shows (0: a listed file).
constexpr int kFolderRole = Qt::UserRole;
constexpr int kAskedRole = Qt::UserRole + 1;

std::string ToStd(const QString& text) {
    return text.toUtf8().toStdString();
}

// "dir/name.keb" → "dir/" and "name.keb".
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

// Keeps the rows as they are while a box or a menu about one of them is open; a refresh asked
// for meanwhile runs when the last hold ends.
class PresetList::RefreshHold {
  public:
    explicit RefreshHold(PresetList& list) : list_(list) { ++list_.holds_; }
    ~RefreshHold() {
        if (--list_.holds_ == 0 && list_.refreshPending_) list_.Refresh();
    }
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

  private:
    PresetList& list_;
};

PresetList::PresetList(QWidget* parent, const ModeWindowContext& context)
    : ModeListView(parent, kId), context_(context) {}

void PresetList::Refresh() {
    if (RefreshHeld()) {
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    // A save that ended is listed from now on, where it landed, or is gone when it failed.
    std::erase_if(asked_, [](const AskedSave& save) { return save.ended; });
    const std::vector<PresetEntry> presets = ListPresets();
    setRowCount(0);
    setRowCount(static_cast<int>(presets.size() + asked_.size()) + 1);
    int row = 0;
    for (const PresetEntry& preset : presets) ShowFile(row++, preset.folder, preset.fileName, 0);
    for (const AskedSave& save : asked_) ShowFile(row++, save.folder, save.name, save.id);
    SetRow(row, QString::number(row + 1), QString());
}

void PresetList::ShowFile(int row, const std::string& folder, const std::string& name,
                          int askedId) {
    SetRow(row, QString::number(row + 1), FromUtf8(name));
    QTableWidgetItem* cell = item(row, kNameColumn);
    cell->setData(kFolderRole, FromUtf8(folder));
    cell->setData(kAskedRole, askedId);
    cell->setToolTip(folder.empty() ? QString() : FromUtf8(folder + name));
}

std::string PresetList::FolderOf(int row) const {
    const QTableWidgetItem* name = item(row, kNameColumn);
    return name == nullptr ? std::string() : ToStd(name->data(kFolderRole).toString());
}

std::string PresetList::FileOf(int row) const {
    const std::string folder = FolderOf(row);
    const QString name = NameAt(row);
    return folder.empty() || name.isEmpty() ? std::string() : folder + ToStd(name);
}

void PresetList::BeforeRightClick() {
    if (IsEditing()) EndEditing();
}

void PresetList::OnRightClick(int row, const QPoint& menuAt, const QPoint&) {
    // The menu runs an event loop, and so may the command chosen: the rows stay as they are
    // until the command has acted on the row the menu was opened on.
    RefreshHold hold(*this);
    // Below the rows the menu is the empty row's: the place for a new preset.
    if (row < 0) {
        row = rowCount() - 1;
        selectRow(row);
    }
    const bool named = !NameAt(row).isEmpty();
    const bool known = !FileOf(row).empty();
    QMenu menu(this);
    QAction* save = menu.addAction(UiText(Txt::SaveToPc));
    QAction* load = menu.addAction(UiText(Txt::LoadToDsp));
    menu.addAction(UiText(Txt::Browser));  // offered, and has nothing to do
    QAction* remove = menu.addAction(UiText(Txt::Delete));
    save->setEnabled(!named);
    load->setEnabled(known);
    remove->setEnabled(known);
    QAction* chosen = RunModeMenu(context_, menu, menuAt);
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
    RefreshHold hold(*this);
    const int row = editRow_;
    const QString typed = CloseEditor();
    SetRow(row, QString::number(row + 1), typed);
    SaveUnderName(typed);
    // The files as they are, a save just asked for as its own row, and the empty row; a refused
    // or cancelled name leaves nothing behind.
    Refresh();
}

bool PresetList::SaveUnderName(const QString& typed) {
    std::string name = ToStd(typed);
    if (name.empty()) return false;
    // Refused before any file is touched: the name must stay a plain file name in the preset
    // folders ('*' and '?' would also be taken as wildcards elsewhere).
    if (CheckPresetName(name) != PresetNameProblem::kNone) {
        ShowMessage(kBoxOk,
                    "\"" + name + "\"\n" + std::string(InCurrentLanguage(kPresetNameRefused)));
        return false;
    }
    name = AddPresetExtension(name);
    PresetFile probe;
    if (probe.PresetExists(name) != 0) {
        // The name on a line of its own: the question's text follows it directly otherwise.
        const int answer =
            ShowMessage(kBoxOkCancel, name + "\n" + std::string(GetText(Txt::FileAlreadyExists)),
                        GetText(Txt::Warning));
        if (answer != kAnswerOk) return false;
    }
    asked_.push_back({nextAskedId_++, name, std::string(), false});
    context_.requestJob(JobRequest::SavePreset(name));
    return true;
}

// --- load to DSP, delete ---

void PresetList::LoadToDsp(int row) {
    const std::string file = FileOf(row);
    if (file.empty()) {
        ShowMessage(kBoxOk, GetText(Txt::NoFiles));
        return;
    }
    context_.requestJob(JobRequest::LoadPreset(file));
}

void PresetList::DeleteRow(int row) {
    const std::string file = FileOf(row);
    // The file goes to the desktop's trash, so that a wrong click can be undone from there.
    const PresetRemoval removal = file.empty() ? PresetRemoval::kMissing : TrashPresetFile(file);
    // Only a file that is really gone is reported as deleted; one that stays is named.
    switch (removal) {
        case PresetRemoval::kRemoved:
            ShowMessage(kBoxOk, GetText(Txt::SuccessfullyDelete));
            break;
        case PresetRemoval::kMissing:
            ShowMessage(kBoxOk, GetText(Txt::DeleteFailedNoFiles));
            break;
        case PresetRemoval::kFailed:
            ShowMessage(kBoxOk, std::string(InCurrentLanguage(kPresetNotTrashed)) + "\n" + file);
            break;
    }
    Refresh();
}

// --- job outcomes ---

PresetList::AskedSave* PresetList::SaveThatEnded(const JobOutcome& outcome) {
    // The outcome carries the name its save was asked with; saves of one name end in the order
    // they were asked for.
    for (AskedSave& save : asked_) {
        if (!save.ended && save.name == outcome.request.presetName) return &save;
    }
    return nullptr;
}

int PresetList::RowOfSave(int askedId) const {
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem* cell = item(row, kNameColumn);
        if (cell != nullptr && cell->data(kAskedRole).toInt() == askedId) return row;
    }
    return -1;
}

void PresetList::OnJobFinished(const JobOutcome& outcome) {
    if (outcome.request.job != DeviceJob::kSavePreset) return;
    if (AskedSave* save = SaveThatEnded(outcome)) {
        save->ended = true;
        if (outcome.Done()) {
            // The row knows its file at once, even while the rows cannot be rebuilt.
            save->folder = SplitPath(AddPresetExtension(outcome.savedPath)).first;
            const int row = RowOfSave(save->id);
            if (row >= 0) ShowFile(row, save->folder, save->name, save->id);
        }
    }
    // A save that worked shows its file where it landed; one that failed drops its row.
    Refresh();
}

}  // namespace qv
