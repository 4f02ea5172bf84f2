#include "pages/device_mode_list.h"

#include <QMenu>

#include "link/device_job.h"
#include "link/link_context.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_text.h"

namespace qv {

DeviceModeList::DeviceModeList(QWidget* parent, const ModeWindowContext& context)
    : ModeListView(parent, kId), context_(context) {
    setRowCount(kRows);
    Refresh();
}

int DeviceModeList::CurrentMode() const {
    return context_.link->table[kSlotCurrentMode].Value();
}

void DeviceModeList::Refresh() {
    const int current = CurrentMode();
    for (int row = 0; row < kRows; ++row) {
        const int mode = row + 1;
        // Modes 1..3 are the user's, 4..6 the meeting modes, each group numbered from 1.
        const bool user = row < kStorableRows;
        const QString name = UiText(user ? Txt::User : Txt::Meet) +
                             QStringLiteral(":%1").arg(user ? mode : mode - kStorableRows);
        const QString number = mode == current ? QStringLiteral("%1-").arg(mode) + UiText(Txt::Now)
                                               : QString::number(mode);
        SetRow(row, number, name);
    }
    if (current != 0) Highlight(current);
}

void DeviceModeList::Highlight(int mode) {
    const int row = mode >= 1 && mode <= kRows ? mode - 1 : -1;
    const QColor tint = palette().color(QPalette::Highlight).lighter(170);
    for (int r = 0; r < kRows; ++r) {
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem* cell = item(r, column);
            if (cell == nullptr) continue;
            cell->setBackground(r == row ? QBrush(tint) : QBrush());
            QFont font = cell->font();
            font.setBold(r == row);
            cell->setFont(font);
        }
    }
    highlighted_ = row;
}

void DeviceModeList::OnRightClick(int row, const QPoint& menuAt, const QPoint& pointer) {
    // The menu key pressed while the pointer is outside this window is not meant for it.
    if (!window()->frameGeometry().contains(pointer)) return;
    if (context_.link->state.LinkUp() == 0) {
        ShowMessage(kBoxOk, GetText(Txt::NoDevice));
        return;
    }
    QMenu menu(this);
    QAction* load = menu.addAction(UiText(Txt::Load));
    QAction* save = menu.addAction(UiText(Txt::Save));
    // Below the rows there is no mode to act on; the meeting modes are read-only.
    load->setEnabled(row >= 0);
    save->setEnabled(row >= 0 && row < kStorableRows);
    QAction* chosen = RunModeMenu(context_, menu, menuAt);
    if (chosen == load) {
        LoadMode(row);
    } else if (chosen == save) {
        SaveMode(row);
    }
}

void DeviceModeList::LoadMode(int row) {
    if (row < 0 || row >= kRows) return;
    // The link thread recalls the mode and reads the processor's settings back.
    context_.requestJob(JobRequest::RecallMode(row + 1));
}

void DeviceModeList::SaveMode(int row) {
    if (row < 0 || row >= kStorableRows) return;
    if (NameAt(row).isEmpty()) {
        ShowMessage(kBoxOk, GetText(Txt::PleaseEnterFileName));
        return;
    }
    // Only the mode number travels: the processor keeps its own name for the mode.
    context_.requestJob(JobRequest::StoreMode(row + 1));
}

}  // namespace qv
