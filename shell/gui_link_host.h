#pragma once

#include <functional>

#include "link/link_host.h"

class QWidget;

namespace qv {

class ProgressPanel;

// The desktop's side of the link: what the link thread posts becomes a Message event to the main
// window, its blocking sends and message boxes run on the user-interface thread, and it drives
// the progress panel. Advice is shown by the user-interface thread without holding up the link.
// Every wait for the user-interface thread gives up as soon as `stopping` says the link is ending,
// so the link thread never holds up the user-interface thread that stops it.
class GuiLinkHost : public LinkHost {
  public:
    explicit GuiLinkHost(std::function<bool()> stopping);

    // The main window and its progress panel; set before the link thread starts.
    void Attach(QWidget* mainWindow, ProgressPanel* progress);

    void PostMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendMessage(std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    void SetTitle(std::string_view title) override;
    int ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) override;
    void ShowProgress(int total, std::string_view format) override;
    void SetProgress(int count) override;
    void HideProgress() override;
    void ShowAdvice(std::string_view text) override;
    // Hands the outcome to the job listener on the user-interface thread, after the notices the
    // job showed; dropped when no listener is set by then.
    void JobFinished(const JobOutcome& outcome) override;

    // Who takes job outcomes (the open mode window); empty for nobody. User-interface thread.
    using JobListener = std::function<void(const JobOutcome&)>;
    void SetJobListener(JobListener listener) { jobListener_ = std::move(listener); }

  private:
    std::function<bool()> stopping_;
    QWidget* mainWindow_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    // Set, read and called on the user-interface thread only.
    JobListener jobListener_;
};

}  // namespace qv
