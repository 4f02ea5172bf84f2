/*
 * Carries frames over one TCP connection and passes received bytes to the link engine from a
 * thread of its own. TcpConnect first ends the previous connection, then connects within a time
 * limit and starts the receive thread; CloseLocked undoes this in a fixed order. lifecycle_
 * serializes connecting and closing, sendLock_ the sends. Where both are held, lifecycle_ is taken
 * first. NetRecover reconnects after a missing reply and probes until something answers.
 */
#include "link/network/tcp_transport.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/os/socket_io.h"

namespace qv {
namespace {

constexpr int kConnectLimitMs = 2000;  // an unreachable address must not hold the link thread
constexpr int kConnectStepMs = 100;    // how often a connect looks whether the link is stopping
constexpr std::uint32_t kRecoveryWait = 1000;
constexpr int kRecoveryConnects = 2;
constexpr int kRecoveryProbes = 5;

}  // namespace

TcpTransport::TcpTransport(LinkEvents& events, std::string host, std::uint16_t port,
                           double timeScale)
    : events_(events), host_(std::move(host)), port_(port), timeScale_(timeScale) {}

TcpTransport::~TcpTransport() {
    TcpClose();
}

void TcpTransport::SetAddress(std::string host, std::uint16_t port) {
    std::lock_guard guard(lifecycle_);
    host_ = std::move(host);
    port_ = port;
}

int TcpTransport::ConnectSocket(int fd) const {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(port_);
    if (::getaddrinfo(host_.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
        // getaddrinfo has its own error codes, so a failed lookup is reported as an errno value
        // the caller can use.
        return EHOSTUNREACH;
    }
    // Non-blocking only while connecting, so the wait can be cut short; the old flags come back
    // below because the receive thread relies on a blocking recv.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, found->ai_addr, found->ai_addrlen) == 0 ? 0 : errno;
    ::freeaddrinfo(found);
    // At most 2000 / 100 = 20 polls. Any result other than EINPROGRESS, success included, ends the
    // loop early.
    for (int waited = 0; rc == EINPROGRESS && waited < kConnectLimitMs; waited += kConnectStepMs) {
        if (!events_.LinkRunning()) return ECANCELED;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kConnectStepMs) > 0) {
            socklen_t len = sizeof rc;
            // A writable socket only means that the attempt is over; SO_ERROR tells how, with 0
            // for connected.
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &rc, &len) != 0) rc = errno;
        }
    }
    if (rc == EINPROGRESS) rc = ETIMEDOUT;
    ::fcntl(fd, F_SETFL, flags);
    return rc;
}

int TcpTransport::TcpConnect() {
    std::lock_guard guard(lifecycle_);
    // Joins the old receive thread, without which assigning a new one to receiver_ would terminate
    // the program.
    CloseLocked();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const int rc = ConnectSocket(fd);
    if (rc != 0) {
        ::close(fd);
        return rc;
    }
    fd_ = fd;
    receiving_ = true;
    // The thread gets its own copy of fd, since closing sets fd_ to -1 while the thread may still
    // be running.
    receiver_ = std::thread([this, fd] { TcpReceiveThread(fd); });
    return 0;
}

void TcpTransport::TcpReceiveThread(int fd) {
    std::uint8_t buffer[1500];
    while (events_.LinkRunning() && receiving_.load()) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the other end closed the connection. The descriptor stays open here; CloseLocked
        // closes it.
        if (n <= 0) break;
        events_.Received(buffer, static_cast<std::size_t>(n));
    }
    receiving_ = false;
}

// Must not run on the receive thread, which it joins.
void TcpTransport::CloseLocked() {
    // From here on new sends find -1 and fail, and a second close finds nothing to do.
    const int fd = fd_.exchange(-1);
    receiving_ = false;
    if (fd >= 0) {
        std::lock_guard guard(sendLock_);
        ::shutdown(fd, SHUT_RDWR);  // ends a receive in progress
    }
    if (receiver_.joinable()) receiver_.join();
    // Closed only after the join: the system could otherwise give the same number to a new file
    // while the receive thread still reads from it.
    if (fd >= 0) ::close(fd);
}

void TcpTransport::TcpClose() {
    std::lock_guard guard(lifecycle_);
    CloseLocked();
}

bool TcpTransport::SendAll(std::span<const std::uint8_t> bytes) {
    std::lock_guard guard(sendLock_);
    const int fd = fd_.load();
    return fd >= 0 && SendAllBytes(fd, bytes.data(), bytes.size());
}

bool TcpTransport::Write(std::span<const std::uint8_t> frame) {
    if (!Connected()) return false;
    // SendAll has released sendLock_ by the time TcpClose runs, which needs that lock itself.
    const bool ok = SendAll(frame);
    // A connection that cannot take a frame is closed; the reply watchdog reconnects.
    if (!ok) TcpClose();
    return ok;
}

void TcpTransport::NetRecover() {
    bool connected = false;
    // Stops at the first success; if both tries fail, no probe is sent.
    for (int k = 0; k < kRecoveryConnects && !connected; ++k) connected = TcpConnect() == 0;
    if (!connected) return;
    static constexpr std::uint8_t kReadSlotZero[] = {0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5};
    // Adding 0.5 rounds to the nearest millisecond: a scale of 0.0126 gives 12.6 and so 13.
    const auto wait =
        std::chrono::milliseconds(static_cast<long>(kRecoveryWait * timeScale_ + 0.5));
    // The recovery runs inside a send whose caller may already wait for a reply: each probe's
    // wait hands the gate back to the caller's when it closes, so the reply to the caller's own
    // frame can still end that wait.
    for (int k = 0; k < kRecoveryProbes && events_.LinkRunning(); ++k) {
        // Opened before the send, so that a quick reply cannot arrive ahead of the wait.
        ReplyWait probe = events_.OpenReplyWait();
        if (!SendAll(kReadSlotZero)) TcpClose();
        if (probe.For(wait)) break;
    }
}

}  // namespace qv
