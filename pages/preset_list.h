#pragma once

#include <string>
#include <vector>

#include "pages/mode_list_view.h"
#include "pages/mode_window_context.h"

class QLineEdit;

namespace qv {

struct JobOutcome;

// The PC presets: one row per ".keb" file of the preset places (the current folder, the data
// folder, the user folder), each remembering the folder of its file, then one row per save asked
// for here whose file is not listed yet, then one empty row for a new preset. A right click
// offers "save to pc" (on the empty row: type a name in place, and the link thread saves the
// processor's settings under it), "load to DSP" (the link thread sends the file to the
// processor), "browser" (nothing) and "delete" (moves exactly the row's file to the desktop's
// trash).
//
// A row acts only on a file it knows: a row named here learns its file from its save's outcome,
// and until then "load to DSP" and "delete" are greyed on it. The rows are never rebuilt while
// the name edit, a question or a menu about one of them is open (each of those may run an event
// loop in which a job's outcome arrives); the refresh waits until the answer has been acted on.
class PresetList : public ModeListView {
  public:
    static constexpr std::uint32_t kId = 2025;
    static constexpr std::uint32_t kEditId = 1179;

    PresetList(QWidget* parent, const ModeWindowContext& context);

    // Lists the preset files afresh, then the saves still under way, then the empty row; held
    // back while the rows must stay as they are.
    void Refresh();
    // The folder of the row's file; empty for a row named here whose save has not told yet
    // where its file went.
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

    // A job ended: a save's row learns where its file went, and the list shows the files as
    // they are now (once nothing holds the rows).
    void OnJobFinished(const JobOutcome& outcome);

  protected:
    // A right click ends an open name edit first.
    void BeforeRightClick() override;
    void OnRightClick(int row, const QPoint& menuAt, const QPoint& pointer) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    class RefreshHold;

    // A save asked for in this window, shown as its own row until the listing shows its file.
    struct AskedSave {
        int id = 0;
        std::string name;    // with the extension
        std::string folder;  // where its file went; empty until its outcome says
        bool ended = false;
    };

    void OpenEditor(int row);
    // Takes the edit away; returns what it held.
    QString CloseEditor();
    // Checks the typed name, asks before covering a preset, and hands the save to the link;
    // true when the save was handed on.
    bool SaveUnderName(const QString& typed);
    bool RefreshHeld() const { return IsEditing() || holds_ > 0; }
    // The row's file as a path; empty when the row knows no file.
    std::string FileOf(int row) const;
    void ShowFile(int row, const std::string& folder, const std::string& name, int askedId);
    AskedSave* SaveThatEnded(const JobOutcome& outcome);
    int RowOfSave(int askedId) const;

    const ModeWindowContext& context_;
    QLineEdit* editor_ = nullptr;
    int editRow_ = -1;
    // Boxes and menus open about the rows.
    int holds_ = 0;
    // A refresh asked for while the rows were held.
    bool refreshPending_ = false;
    std::vector<AskedSave> asked_;
    int nextAskedId_ = 1;
};

}  // namespace qv
