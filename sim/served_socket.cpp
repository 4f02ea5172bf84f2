/*
 * Opens a bound IPv4 socket for a caller that then owns the descriptor, and keeps a readable
 * reason when a step fails. StartError guards its text with a mutex, so one thread can read it
 * while another sets it.
 */
#include "sim/served_socket.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/socket_io.h"

namespace qv {

void StartError::Set(const std::string& what) {
    // Read first, before the lock or the string building below can change errno.
    const std::string reason = std::strerror(errno);
    std::lock_guard guard(lock_);
    text_ = what + ": " + reason;
}

void StartError::Clear() {
    std::lock_guard guard(lock_);
    text_.clear();
}

std::string StartError::Text() const {
    std::lock_guard guard(lock_);
    return text_;
}

int OpenBoundSocket(int type, const std::string& address, std::uint16_t port, sockaddr_in& bound,
                    StartError& error) {
    bound = {};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1) {
        // inet_pton returns 0 for malformed text without setting errno, so Set would otherwise
        // report a stale reason.
        errno = EINVAL;
        error.Set("not an IPv4 address: " + address);
        return -1;
    }
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error.Set("socket");
        return -1;
    }
    // A test may bind the port again at once; the program's discovery may hold the same UDP port
    // on every address of this computer.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0) {
        error.Set("bind " + address + ":" + std::to_string(port));
        // Closed only after Set, as closing may overwrite errno.
        CloseFd(fd);
        return -1;
    }
    // With port 0 the system picks a free one; this writes the actual port into bound.
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        error.Set("getsockname");
        CloseFd(fd);
        return -1;
    }
    return fd;
}

}  // namespace qv
