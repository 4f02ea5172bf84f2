#include "link/serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "link/serial/serial_speed.h"
#include "platform/os/socket_io.h"

namespace qv {
namespace {

constexpr std::size_t kReadChunk = 4096;
// A port that takes no bytes for this long (flow stopped, adapter hanging) loses the frame.
constexpr int kWriteLimitMs = 500;
// The read thread is woken by the close; this only bounds a lost wake-up.
constexpr int kReadPollMs = 1000;

// 8N1, no flow control of either kind, raw bytes (no echo, no line editing, no translation),
// reads return what has arrived.
bool ConfigureRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Opens the port for this program alone: TIOCEXCL keeps other programs out, the lock also keeps
// out a second user with the rights to ignore TIOCEXCL, or a second port object of this program.
int OpenExclusive(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::isatty(fd) != 1 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0 ||
        !ConfigureRaw(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Errors after which the port is gone for good.
bool Vanished(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EBADF;
}

}  // namespace

SerialPort::SerialPort(LinkEvents& events) : events_(events) {}

SerialPort::~SerialPort() {
    SerialClose();
}

std::string SerialPort::Path() const {
    std::lock_guard guard(lifecycle_);
    return path_;
}

std::int32_t SerialPort::CurrentBaudRate() const {
    std::lock_guard guard(writeLock_);
    return fd_ >= 0 ? GetBaudRate(fd_) : -1;
}

bool SerialPort::Open() {
    std::string path;
    std::int32_t baud = 0;
    {
        std::lock_guard guard(lifecycle_);
        path = path_;
        baud = baud_;
    }
    return !path.empty() && SerialOpen(path, baud);
}

bool SerialPort::SerialOpen(const std::string& path, std::int32_t baud) {
    std::lock_guard guard(lifecycle_);
    CloseLocked();
    path_ = path;
    baud_ = baud;
    const int fd = OpenExclusive(path);
    if (fd < 0) return false;
    if (!SetBaudRate(fd, baud)) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    // Whatever waited in the port's queues belongs to an earlier conversation.
    ::tcflush(fd, TCIOFLUSH);
    if (!wake_.Open()) {
        ::close(fd);
        return false;
    }
    {
        std::lock_guard writeGuard(writeLock_);
        fd_ = fd;
    }
    open_ = true;
    try {
        reader_ = std::thread([this, fd, wake = wake_.Fd()] { SerialReadThread(fd, wake); });
    } catch (const std::system_error&) {
        open_ = false;
        std::lock_guard writeGuard(writeLock_);
        CloseFd(fd_);
        wake_.Close();
        return false;
    }
    return true;
}

bool SerialPort::SerialWrite(const std::uint8_t* bytes, std::size_t n) {
    using Clock = std::chrono::steady_clock;
    std::lock_guard guard(writeLock_);
    if (fd_ < 0 || !open_.load()) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteLimitMs);
    std::size_t sent = 0;
    while (sent < n) {
        const ssize_t w = ::write(fd_, bytes + sent, n - sent);
        if (w > 0) {
            sent += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd_, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0 ||
            (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return false;
        }
    }
    return true;
}

void SerialPort::MarkClosed() {
    if (!open_.exchange(false)) return;
    // The link is down, and a link thread waiting for a reply from this port would otherwise
    // wait out its time.
    events_.PortClosed();
}

void SerialPort::SerialClose() {
    if (readerId_.load() == std::this_thread::get_id()) {
        // From the read thread itself (a receive handler closing the link): it ends after the
        // chunk in hand, closes the port and is joined by the next open or close.
        MarkClosed();
        return;
    }
    std::lock_guard guard(lifecycle_);
    CloseLocked();
}

void SerialPort::CloseLocked() {
    MarkClosed();
    wake_.Raise();
    if (reader_.joinable()) reader_.join();
    wake_.Close();
}

void SerialPort::SerialReadThread(int fd, int wake) {
    readerId_ = std::this_thread::get_id();
    std::uint8_t buffer[kReadChunk];
    while (open_.load()) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, 2, kReadPollMs);
        if (ready < 0 && errno != EINTR) break;
        if (!open_.load() || fds[1].revents != 0) break;
        if ((fds[0].revents & POLLIN) != 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                events_.Received(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // End of file: the terminal was hung up.
            if (n == 0 || Vanished(errno)) break;
            if (errno == EAGAIN || errno == EINTR) continue;
            // A line error: its bytes are lost; the frames' CRC and the retries recover.
            ::tcflush(fd, TCIOFLUSH);
            continue;
        }
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
    }
    // Closed, or the port is gone: either way the link cannot use it any more.
    MarkClosed();
    {
        std::lock_guard guard(writeLock_);
        ::ioctl(fd, TIOCNXCL);  // a pseudo-terminal outlives us; let the next open in
        ::close(fd);
        fd_ = -1;
    }
    readerId_ = std::thread::id{};
}

}  // namespace qv
