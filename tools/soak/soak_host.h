#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/link_host.h"
#include "tools/soak/soak_screen.h"

namespace qv::soak {

// The soak's user interface for the link: it hands the refreshes of slots to the soak's screen,
// answers every message box with OK at once, counts the notices by text and keeps the outcome of
// every device job.
class SoakHost : public LinkHost {
  public:
    explicit SoakHost(SoakScreen& screen) : screen_(screen) {}

    void PostMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 1; }
    void SetTitle(std::string_view) override {}
    int ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) override;
    void ShowProgress(int, std::string_view) override {}
    void SetProgress(int) override {}
    void HideProgress() override {}
    void ShowAdvice(std::string_view text) override;
    void JobFinished(const JobOutcome& outcome) override;

    // How many job outcomes have been told so far.
    std::size_t OutcomeCount() const;
    // Waits (bounded) for the outcome numbered `index` (from 0).
    std::optional<JobOutcome> WaitForOutcome(std::size_t index, std::chrono::milliseconds limit);
    // Every notice and piece of advice shown, with how often.
    std::map<std::string, int> Notices() const;

  private:
    SoakScreen& screen_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<JobOutcome> outcomes_;
    std::map<std::string, int> notices_;
};

}  // namespace qv::soak
