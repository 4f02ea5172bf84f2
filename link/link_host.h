#pragma once

#include <cstdint>
#include <string_view>

#include "link/device_job.h"
#include "text/notice_texts.h"

namespace qv {

// Message number of every notice the link sends to the main window. wParam says what happened:
// 0 a slot (lParam) has a value to show, 1 and 2 the end of a full refresh, 4 the link status
// (lParam 0 "Linked", 1 and 3 "Linking"), 8 the progress window was hidden.
inline constexpr std::uint32_t WM_LINK_NOTIFY = 1025;

enum LinkNotify : std::uintptr_t {
    kNotifySlot = 0,
    kNotifyRefreshDone1 = 1,
    kNotifyRefreshDone2 = 2,
    kNotifyStatus = 4,
    kNotifyProgressHidden = 8,
};

// Message box kinds and answers, with the values the desktop's message boxes use.
enum MessageBoxType : std::uint32_t { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4 };
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The link reaches the user interface only through this. The desktop application, the headless
// client and the tests each provide one.
class LinkHost {
  public:
    virtual ~LinkHost() = default;

    // Queued to the main window; returns at once.
    virtual void PostMessage(std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;
    // Handled by the main window before it returns (bounded: it gives up when the link stops).
    virtual std::intptr_t SendMessage(std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    // The main window's title: the program's name and the link type ("QV418N-USB").
    virtual void SetTitle(std::string_view title) = 0;
    // Shows a modal message box owned by the main window; an empty caption means the window title.
    virtual int ShowMessage(std::uint32_t type, std::string_view text,
                            std::string_view caption) = 0;

    // The progress window: shown with the count that stands for 100 % and a text with one
    // "%5.0f %%" placeholder, moved to a count, hidden.
    virtual void ShowProgress(int total, std::string_view format) = 0;
    virtual void SetProgress(int count) = 0;
    virtual void HideProgress() = 0;

    // A notice that asks nothing and ends nothing (the link goes on at once): something the user
    // may want to fix. Shown without holding up the caller.
    virtual void ShowAdvice(std::string_view text) = 0;
    // The end of a device job, told beside the message boxes the job showed.
    virtual void JobFinished(const JobOutcome& outcome) = 0;
    // A full read ended with `unread` slots the processor never reported, so what the pages show
    // of them may not be what it holds. Shown as advice unless the host does more.
    virtual void ReadIncomplete(int unread) { ShowAdvice(ValuesNotReadNotice(unread)); }
};

}  // namespace qv
