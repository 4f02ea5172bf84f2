/*
 * Turns messages, advice, progress and job results into lines on one error stream, answering
 * questions itself instead of waiting for a user. One lock guards the stream, the bar and the
 * records, so calls from different threads don't mix their output. BeginJob opens a job and
 * JobFinished closes it; in between, quiet mode holds messages back and prints them only if the
 * job was not done.
 */
#include "cli/cli_host.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace qv {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

CliHost::CliHost(std::ostream& err, Options options) : err_(err), options_(options) {}

// The caller must hold lock_. The bar goes first, or the text would continue on its line; the next
// SetProgress draws it again.
void CliHost::PrintLocked(const std::string& line) {
    ClearBarLocked();
    err_ << line << '\n' << std::flush;
}

int CliHost::ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) {
    std::lock_guard guard(lock_);
    ++boxes_;
    std::string line;
    if (!caption.empty()) line.append(caption).append(": ");
    line.append(text);
    if (jobOpen_ && options_.quiet) {
        held_.push_back(std::move(line));
    } else {
        PrintLocked(line);
    }
    // A yes/no question is always answered yes, even when its text is being held back.
    return type == MB_YESNO ? IDYES : IDOK;
}

void CliHost::ShowAdvice(std::string_view text) {
    std::lock_guard guard(lock_);
    if (!options_.quiet) PrintLocked(std::string(text));
}

void CliHost::ReadIncomplete(int unread) {
    // ShowMessage takes lock_ itself, so it isn't taken here.
    ShowMessage(MB_OK, ValuesNotReadNotice(unread), {});
}

void CliHost::JobFinished(const JobOutcome& outcome) {
    std::lock_guard guard(lock_);
    if (!outcome.Done()) {
        for (const std::string& line : held_) PrintLocked(line);
    }
    held_.clear();
    jobOpen_ = false;
    outcomes_.push_back(outcome);
}

void CliHost::BeginJob() {
    std::lock_guard guard(lock_);
    jobOpen_ = true;
    held_.clear();
}

void CliHost::ShowProgress(int total, std::string_view format) {
    std::lock_guard guard(lock_);
    total_ = total;
    format_ = format;
}

void CliHost::SetProgress(int count) {
    std::lock_guard guard(lock_);
    if (!options_.terminal || options_.quiet || total_ <= 0 || format_.empty()) return;
    // Clamping keeps the fill within 0 to kBarWidth, so the padding length below can't go
    // negative. A count of 45 out of 60 gives 75 %, hence 22 marks and 8 spaces.
    const double percent = std::clamp(100.0 * count / total_, 0.0, 100.0);
    char text[160];
    // The progress texts carry one "%5.0f %%" placeholder.
    std::snprintf(text, sizeof text, format_.c_str(), percent);
    const int filled = static_cast<int>(percent * kBarWidth / 100.0);
    err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << text
         << std::flush;
    barShown_ = true;
}

void CliHost::HideProgress() {
    std::lock_guard guard(lock_);
    ClearBarLocked();
}

void CliHost::ClearBarLocked() {
    if (!barShown_) return;
    // Returns to column one and erases to the end of the line.
    err_ << "\r\x1b[K" << std::flush;
    barShown_ = false;
}

std::size_t CliHost::BoxCount() const {
    std::lock_guard guard(lock_);
    return boxes_;
}

std::size_t CliHost::OutcomeCount() const {
    std::lock_guard guard(lock_);
    return outcomes_.size();
}

std::optional<JobOutcome> CliHost::Outcome(std::size_t index) const {
    std::lock_guard guard(lock_);
    if (index >= outcomes_.size()) return std::nullopt;
    return outcomes_[index];
}

}  // namespace qv
