#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class QMessageBox;
class QWidget;

namespace qv {

// Box kinds and answers, with the values the desktop's message boxes use (the link's host
// interface passes the same numbers through).
inline constexpr std::uint32_t kBoxOk = 0;
inline constexpr std::uint32_t kBoxOkCancel = 1;
inline constexpr std::uint32_t kBoxYesNo = 4;
// Added to a kind of two buttons: the second one (Cancel, No) has the focus, so that Enter does
// not answer a question whose first answer cannot be undone.
inline constexpr std::uint32_t kBoxSecondDefault = 0x100;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The main window owns every message box and lends its title as the default caption. Until it
// is set (or after it is gone) boxes belong to the application's active window.
void SetMessageOwner(QWidget* mainWindow);

// Shows a modal box with the buttons of `type` (texts in the current language) and returns the
// answer. An empty caption takes the main window's title. From another thread the box is shown
// on the user-interface thread while the caller waits; the wait gives up with kAnswerCancel as
// soon as `stopping` returns true, and a box that has not appeared by then never does.
int ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption = {},
                const std::function<bool()>& stopping = {});

// The form used during start-up, before the main window is complete: owned by the
// application's active window, the caption used as given. User-interface thread only.
int ShowStartupMessage(std::uint32_t type, std::string_view text, std::string_view caption);

// Lets tests answer boxes without a display: the hook gets the fully built box (owner, caption,
// text, buttons) instead of it being shown, and returns the answer.
using MessageBoxHook = std::function<int(QMessageBox& box)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace qv
