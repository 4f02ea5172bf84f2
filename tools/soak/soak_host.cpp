/*
 * Takes what the link would show its user and keeps it for the soak to read. Slot refreshes go
 * straight to the screen, while notices and job outcomes are stored under one lock.
 */
#include "tools/soak/soak_host.h"

namespace qv::soak {

void SoakHost::PostMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_LINK_NOTIFY && wParam == kNotifySlot) screen_.Posted(static_cast<int>(lParam));
}

int SoakHost::ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) {
    std::lock_guard guard(lock_);
    std::string line(caption);
    if (!line.empty()) line += ": ";
    line += text;
    // A new text starts at zero, so the same caption and text shown twice is one entry with count
    // 2.
    ++notices_[line];
    return type == MB_YESNO ? IDYES : IDOK;
}

void SoakHost::ShowAdvice(std::string_view text) {
    std::lock_guard guard(lock_);
    ++notices_[std::string(text)];
}

void SoakHost::JobFinished(const JobOutcome& outcome) {
    {
        std::lock_guard guard(lock_);
        outcomes_.push_back(outcome);
    }
    changed_.notify_all();
}

std::size_t SoakHost::OutcomeCount() const {
    std::lock_guard guard(lock_);
    return outcomes_.size();
}

std::optional<JobOutcome> SoakHost::WaitForOutcome(std::size_t index,
                                                   std::chrono::milliseconds limit) {
    std::unique_lock guard(lock_);
    // The condition also covers an outcome that came before the wait began; index 2 needs three
    // outcomes.
    if (!changed_.wait_for(guard, limit, [&] { return outcomes_.size() > index; })) {
        return std::nullopt;
    }
    return outcomes_[index];
}

std::map<std::string, int> SoakHost::Notices() const {
    std::lock_guard guard(lock_);
    return notices_;
}

}  // namespace qv::soak
