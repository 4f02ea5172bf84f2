/*
 * Uses an eventfd as a latch: nothing here reads the counter back.
 */
#include "platform/os/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/os/socket_io.h"

namespace qv {

WakeSignal::~WakeSignal() {
    Close();
}

bool WakeSignal::Open() {
    Close();
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd_ >= 0;
}

void WakeSignal::Raise() {
    if (fd_ < 0) return;
    const std::uint64_t one = 1;
    // A write refused on a full counter leaves the descriptor readable, so its result is ignored.
    [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

void WakeSignal::Close() {
    CloseFd(fd_);
}

}  // namespace qv
