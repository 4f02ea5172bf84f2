/*
 * Sends a whole buffer through repeated calls, and closes descriptors so that closing the same
 * variable twice does nothing the second time.
 */
#include "platform/os/socket_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

bool SendAllBytes(int fd, const std::uint8_t* bytes, std::size_t n) {
    std::size_t sent = 0;
    while (sent < n) {
        const ssize_t done = ::send(fd, bytes + sent, n - sent, MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin.
        if (done <= 0) return false;
        sent += static_cast<std::size_t>(done);
    }
    return true;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace qv
