/*
 * Picks how a popup menu runs: the context's hook if set, else Qt's blocking exec.
 */
#include "pages/mode_window_context.h"

#include <QMenu>

namespace qv {

QAction* RunModeMenu(const ModeWindowContext& context, QMenu& menu, const QPoint& globalPos) {
    if (context.runMenu) return context.runMenu(menu, globalPos);
    return menu.exec(globalPos);
}

}  // namespace qv
