#pragma once

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "link/link_host.h"

namespace qv {

// The headless client's user interface for the link: message boxes become lines on the error
// stream (questions are answered Yes/OK), the progress window a one-line bar when that stream is
// a terminal. Called from the link thread while the command's thread waits.
class CliHost : public LinkHost {
  public:
    CliHost(std::ostream& err, bool terminal);

    void PostMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    std::intptr_t SendMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 1; }
    void SetTitle(std::string_view) override {}
    int ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) override;
    void ShowProgress(int total, std::string_view format) override;
    void SetProgress(int count) override;
    void HideProgress() override;

    struct Box {
        std::string text;
        std::string caption;
    };
    std::vector<Box> Boxes() const;
    // Message boxes shown so far; a command compares the count before and after its work.
    std::size_t BoxCount() const;
    // True when a box from `from` on tells of a failure (everything but a success notice).
    bool FailedSince(std::size_t from) const;

  private:
    void ClearBarLocked();

    std::ostream& err_;
    const bool terminal_;
    mutable std::mutex lock_;
    std::vector<Box> boxes_;
    int total_ = 0;
    std::string format_;
    bool barShown_ = false;
};

}  // namespace qv
