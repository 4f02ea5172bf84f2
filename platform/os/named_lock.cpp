/*
 * Holds a name by keeping an flock on an open file: fd_ is 0 or more while the lock is held, and
 * closing the descriptor lets go of it. The mutex guards fd_ in taking, releasing and asking.
 */
#include "platform/os/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace qv {

NamedLock::NamedLock(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

NamedLock::~NamedLock() {
    Release();
}

std::string NamedLock::RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] != '\0' ? runtime : "/tmp";
}

std::string NamedLock::PathWith(std::string_view suffix) const {
    std::string path = folder_.empty() ? RuntimeFolder() : folder_;
    if (path.back() != '/') path += '/';
    path += name_;
    path += suffix;
    return path;
}

bool NamedLock::TryAcquire() {
    std::lock_guard guard(lock_);
    // An flock belongs to one opening of the file, so an old descriptor still open here would make
    // the new attempt fail against ourselves.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and keep the
    // lock alive.
    const int fd = ::open(Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void NamedLock::Release() {
    // The file stays: removing it could let two holders lock two different files of one name.
    std::lock_guard guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool NamedLock::Held() const {
    std::lock_guard guard(lock_);
    return fd_ >= 0;
}

}  // namespace qv
