#pragma once

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace qv {

struct JobRequest;
struct LinkContext;
class TextLanguage;

// What the mode window and its lists work with: the link's shared state, the way to hand the
// link thread a device job, the main window that relabels itself after a language change, and
// the settings the window shows.
struct ModeWindowContext {
    // The parameter table (slots 159 and 160), the mode names and the link flags.
    LinkContext* link = nullptr;
    // Hands a device job to the link thread (the preset name or slot 160 first, then the flag).
    std::function<void(const JobRequest&)> requestJob;
    // Takes WM_APPLY_TEXTS after a language change; may be null.
    QWidget* mainWindow = nullptr;
    // The program's language, which the language list shows and switches.
    TextLanguage* language = nullptr;
    // The stored link type the link-type list shows (0 COM, 1 USB, 2 WIFI, others none).
    int linkType = 1;
    // The current mode the window last saw, kept from one opening to the next; may be null.
    int* rememberedMode = nullptr;
    // Shows a popup menu and returns the chosen action (null for none). Tests answer menus
    // through it; when empty the menu runs at the cursor.
    std::function<QAction*(QMenu& menu, const QPoint& globalPos)> runMenu;
};

// Runs `menu` through the context's hook, or at `globalPos` when there is none.
QAction* RunModeMenu(const ModeWindowContext& context, QMenu& menu, const QPoint& globalPos);

}  // namespace qv
