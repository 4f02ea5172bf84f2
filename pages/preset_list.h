#pragma once

#include <string>

#include "pages/mode_list_view.h"
#include "pages/mode_window_context.h"

class QLineEdit;

namespace qv {

struct JobOutcome;

// The PC presets: one row per ".keb" file of the preset places (the current folder, the data
// folder, the user folder), each remembering the folder of its file, then one empty row for a
// new preset. A right click offers "save to pc" (on the empty row: type a name in place, and the
// link thread saves the processor's settings under it), "load to DSP" (the link thread sends the
// file to the processor), "browser" (nothing) and "delete" (removes exactly the row's file).
class PresetList : public ModeListView {
  public:
    static constexpr std::uint32_t kId = 2025;
    static constexpr std::uint32_t kEditId = 1179;

    PresetList(QWidget* parent, const ModeWindowContext& context);

    // Lists the preset files afresh, then the empty row.
    void Refresh();
    // The folder of the row's file; empty for a row whose file was named in this window and not
    // listed since.
    std::string FolderOf(int row) const;

    // The menu's commands for `row`.
    void SaveToPc(int row);
    void LoadToDsp(int row);
    void DeleteRow(int row);

    // The in-place name edit over a cell; null while none is open.
    QLineEdit* Editor() const { return editor_; }
    bool IsEditing() const { return editor_ != nullptr; }
    // Ends the edit as losing the focus does: the text becomes the new preset's name.
    void EndEditing();
    // Closes the edit and forgets what was typed.
    void CancelEditing();

    // A save job ended: the list shows the files as they are now (once no edit is open).
    void OnJobFinished(const JobOutcome& outcome);

  protected:
    void OnRightClick(int row, const QPoint& globalPos) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void OpenEditor(int row);
    // Takes the edit away; returns what it held.
    QString CloseEditor();
    // Checks the typed name, asks before covering a preset, and hands the save to the link;
    // true when the save was handed on.
    bool SaveUnderName(int row, const QString& typed);
    // The file the row stands for: its folder and name, or the name alone to be looked up.
    std::string RowTarget(int row) const;
    void AppendEmptyRow(int row);

    const ModeWindowContext& context_;
    QLineEdit* editor_ = nullptr;
    int editRow_ = -1;
    // A refresh asked for while an edit was open.
    bool refreshPending_ = false;
};

}  // namespace qv
