#pragma once

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/link_host.h"

namespace qv {

// The headless client's user interface for the link: message boxes and advice become lines on
// the error stream (questions are answered Yes/OK), the progress window a one-line bar when that
// stream is a terminal, and job outcomes are kept for the command that waits for them. Called
// from the link thread while the command's thread waits.
class CliHost : public LinkHost {
  public:
    struct Options {
        // The error stream is a terminal: the progress shows as a bar.
        bool terminal = false;
        // Only failures are printed: no progress, no advice, no success notices.
        bool quiet = false;
    };

    CliHost(std::ostream& err, Options options);

    void PostMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    std::intptr_t SendMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 1; }
    void SetTitle(std::string_view) override {}
    int ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) override;
    void ShowProgress(int total, std::string_view format) override;
    void SetProgress(int count) override;
    void HideProgress() override;
    void ShowAdvice(std::string_view text) override;
    void JobFinished(const JobOutcome& outcome) override;
    // A failure like a message box: printed even when quiet, and counted with the boxes.
    void ReadIncomplete(int unread) override;

    // Message boxes shown so far. Outside a job every box the link shows tells of a failure (a
    // refused model, a failed read, a blocked channel); a job's notices are judged by its outcome.
    std::size_t BoxCount() const;
    // A job is about to be asked for: when quiet, its notices are held until its outcome says
    // whether they tell of a failure.
    void BeginJob();
    // Job outcomes received so far, and the one numbered `index` (from 0).
    std::size_t OutcomeCount() const;
    std::optional<JobOutcome> Outcome(std::size_t index) const;

  private:
    void ClearBarLocked();
    void PrintLocked(const std::string& line);

    std::ostream& err_;
    const Options options_;
    mutable std::mutex lock_;
    std::size_t boxes_ = 0;
    std::vector<JobOutcome> outcomes_;
    bool jobOpen_ = false;
    std::vector<std::string> held_;  // a quiet job's notices, until its outcome
    int total_ = 0;
    std::string format_;
    bool barShown_ = false;
};

}  // namespace qv
