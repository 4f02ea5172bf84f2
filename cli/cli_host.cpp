#include "cli/cli_host.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "text/text_table.h"

namespace qv {
namespace {

constexpr int kBarWidth = 30;

bool IsSuccessNotice(const CliHost::Box& box) {
    const std::string_view success = GetText(Txt::SaveSuccessfully);
    return box.text == success || box.caption == success;
}

}  // namespace

CliHost::CliHost(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

int CliHost::ShowMessage(std::uint32_t type, std::string_view text, std::string_view caption) {
    std::lock_guard guard(lock_);
    ClearBarLocked();
    boxes_.push_back({std::string(text), std::string(caption)});
    if (!caption.empty()) err_ << caption << ": ";
    err_ << text << '\n' << std::flush;
    return type == MB_YESNO ? IDYES : IDOK;
}

void CliHost::ShowProgress(int total, std::string_view format) {
    std::lock_guard guard(lock_);
    total_ = total;
    format_ = format;
}

void CliHost::SetProgress(int count) {
    std::lock_guard guard(lock_);
    if (!terminal_ || total_ <= 0 || format_.empty()) return;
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
    err_ << "\r\x1b[K" << std::flush;
    barShown_ = false;
}

std::vector<CliHost::Box> CliHost::Boxes() const {
    std::lock_guard guard(lock_);
    return boxes_;
}

std::size_t CliHost::BoxCount() const {
    std::lock_guard guard(lock_);
    return boxes_.size();
}

bool CliHost::FailedSince(std::size_t from) const {
    std::lock_guard guard(lock_);
    for (std::size_t i = from; i < boxes_.size(); ++i) {
        if (!IsSuccessNotice(boxes_[i])) return true;
    }
    return false;
}

}  // namespace qv
