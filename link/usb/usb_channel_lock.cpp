/*
 * Claims a named channel between processes with an exclusive flock on a file. The open descriptor
 * is the claim: fd_ is -1 while nothing is held, and closing it gives the lock up, as the kernel
 * also does when the process ends. The mutex lock_ only orders this object's own threads.
 */
#include "link/usb/usb_channel_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qv {

UsbChannelLock::UsbChannelLock(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

UsbChannelLock::~UsbChannelLock() {
    Release();
}

std::string UsbChannelLock::RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] != '\0' ? runtime : "/tmp";
}

std::string UsbChannelLock::Path() const {
    std::string folder = folder_.empty() ? RuntimeFolder() : folder_;
    // back() needs a non-empty string, which holds because RuntimeFolder falls back to "/tmp".
    if (folder.back() != '/') folder += '/';
    return folder + name_ + ".lock";
}

bool UsbChannelLock::TryAcquire() {
    std::lock_guard guard(lock_);
    // An earlier hold goes first: flock ties the lock to each separate open, so our own old
    // descriptor would block the new one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const int fd = ::open(Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void UsbChannelLock::Release() {
    // The file stays: removing it could let two holders lock two different files of one name.
    std::lock_guard guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool UsbChannelLock::Held() const {
    std::lock_guard guard(lock_);
    return fd_ >= 0;
}

std::string UsbChannelName(unsigned vendorId, unsigned productId) {
    // Two 32-bit identifiers take at most 8 digits each, 30 bytes with the terminator.
    char name[64];
    std::snprintf(name, sizeof name, "HID_VID_%x_PID_%x", vendorId, productId);
    return name;
}

}  // namespace qv
