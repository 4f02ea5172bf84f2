#include "sim/pty_link.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/os/socket_io.h"

namespace qv {
namespace {

// A program that stops reading its port must not hold the processor's thread for long.
constexpr int kSendLimitMs = 200;
// How long the disconnect fault waits for the program to read its last replies.
constexpr int kDrainLimitMs = 500;
constexpr int kDrainStepMs = 5;

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (w > 0) {
            sent += static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kSendLimitMs) <= 0) return false;
        } else if (!(w < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

}  // namespace

PtyLink::PtyLink(VirtualProcessor& sim) : wire_(sim) {}

PtyLink::~PtyLink() {
    Close();
}

std::string PtyLink::SlavePath() const {
    std::lock_guard guard(lock_);
    return slavePath_;
}

bool PtyLink::Open() {
    Close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        error_.Set("pseudo-terminal");
        CloseTerminal();
        return false;
    }
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    termios t{};
    if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) {
        error_.Set(std::string("open ") + name);
        CloseTerminal();
        return false;
    }
    // Raw bytes both ways: no echo, no line editing, no CR/LF translation of the frames.
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);

    if (!wake_.Open()) {
        error_.Set("eventfd");
        CloseTerminal();
        return false;
    }
    {
        std::lock_guard guard(lock_);
        slavePath_ = name;
    }
    error_.Clear();
    wire_.Attach();
    stop_ = false;
    open_ = true;
    thread_ = std::thread(&PtyLink::Run, this);
    return true;
}

void PtyLink::Close() {
    if (thread_.joinable()) {
        stop_ = true;
        wake_.Raise();
        thread_.join();
    }
    CloseTerminal();
    wake_.Close();
}

void PtyLink::CloseTerminal() {
    // The state reads closed before the program can see its port vanish.
    {
        std::lock_guard guard(lock_);
        slavePath_.clear();
    }
    open_ = false;
    wire_.Detach();
    CloseFd(master_);
    CloseFd(slave_);
}

void PtyLink::Run() {
    using namespace std::chrono;
    while (!stop_ && master_ >= 0) {
        int timeoutMs = -1;
        if (const auto next = wire_.NextWake()) {
            const auto wait = duration_cast<milliseconds>(*next - ReplyWire::Clock::now());
            timeoutMs = wait.count() < 0 ? 0 : static_cast<int>(wait.count()) + 1;
        }
        pollfd fds[2] = {{wake_.Fd(), POLLIN, 0}, {master_, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0 || stop_) break;
        if ((fds[1].revents & POLLIN) != 0) {
            ReadMaster();
        } else if (fds[1].revents != 0) {
            // Not expected while this side holds the slave; never spin on it.
            std::this_thread::sleep_for(milliseconds(10));
        }
        SendDue();
        // The disconnect fault: the program's port vanishes, once it has its replies.
        if (master_ >= 0 && wire_.ShouldDrop()) {
            AwaitDrained();
            CloseTerminal();
        }
    }
}

void PtyLink::AwaitDrained() {
    // A hang-up discards what the program has not read yet. The bytes pass through the kernel's
    // buffers in steps, so the slave's input queue must be seen empty twice in a row.
    int emptyChecks = 0;
    for (int waited = 0; waited < kDrainLimitMs && emptyChecks < 2 && !stop_;
         waited += kDrainStepMs) {
        int queued = 0;
        if (::ioctl(slave_, FIONREAD, &queued) != 0) return;
        emptyChecks = queued == 0 ? emptyChecks + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kDrainStepMs));
    }
}

void PtyLink::ReadMaster() {
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) wire_.Feed(buffer, static_cast<std::size_t>(n));
}

void PtyLink::SendDue() {
    if (master_ < 0) return;
    for (const auto& frame : wire_.TakeDue(ReplyWire::Clock::now())) {
        // A reply the program does not take in time is lost, as on a real line.
        if (stop_ || !SendAll(master_, frame)) return;
    }
}

}  // namespace qv
