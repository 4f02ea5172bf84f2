#pragma once

#include "pages/mode_list_view.h"
#include "pages/mode_window_context.h"

namespace qv {

// The processor's six mode memories: "User:1".."User:3" (modes 1..3, which the user may store
// into) and "Meet:1".."Meet:3" (modes 4..6, recall only). The processor's current mode reads
// "N-Now" and its row is highlighted. A right click offers "Load" (recall the row's mode) and
// "Save" (store the current settings into it); both are jobs of the link thread.
class DeviceModeList : public ModeListView {
  public:
    static constexpr std::uint32_t kId = 2024;
    static constexpr int kRows = 6;
    // Only the first three modes can be stored into.
    static constexpr int kStorableRows = 3;

    DeviceModeList(QWidget* parent, const ModeWindowContext& context);

    // The six rows' texts in the current language and the highlight of the current mode, both
    // from slot 159; while slot 159 reads 0 (no mode reported) the highlight stays where it was.
    void Refresh();
    // Highlights the row of mode `mode` (1..6) alone; nothing for another number.
    void Highlight(int mode);
    // The highlighted row, -1 for none.
    int HighlightedRow() const { return highlighted_; }

    // The menu's two commands for `row` (0..5).
    void LoadMode(int row);
    void SaveMode(int row);

  protected:
    void OnRightClick(int row, const QPoint& menuAt, const QPoint& pointer) override;

  private:
    int CurrentMode() const;

    const ModeWindowContext& context_;
    int highlighted_ = -1;
};

}  // namespace qv
