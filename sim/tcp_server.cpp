/*
 * Runs a TCP endpoint on a single thread that polls three descriptors: the wake signal, the
 * listening socket and the current client. Bytes received from the client are fed to the wire, and
 * reply frames are taken from it when they fall due, so the poll time-out follows the wire's next
 * wake time. Start opens the sockets and the wake signal before it creates the thread; Stop wakes
 * and joins that thread before it closes them.
 */
#include "sim/tcp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/os/socket_io.h"
#include "sim/served_socket.h"

namespace qv {
namespace {

// A client that stops reading must not hold the server thread (and Stop) for long.
constexpr int kSendTimeoutMs = 1000;

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    return SendAllBytes(fd, bytes.data(), bytes.size());
}

}  // namespace

TcpServer::TcpServer(VirtualProcessor& sim, std::string address, std::uint16_t port)
    : wire_(sim), address_(std::move(address)), port_(port) {}

TcpServer::~TcpServer() {
    Stop();
}

bool TcpServer::Start() {
    if (thread_.joinable()) return true;
    sockaddr_in bound{};
    listenFd_ = OpenBoundSocket(SOCK_STREAM, address_, port_.load(), bound, error_);
    if (listenFd_ < 0) return false;
    // With port 0 this keeps the port the system picked, so a Start after a Stop asks for the same
    // number again.
    port_ = ntohs(bound.sin_port);
    if (::listen(listenFd_, 4) != 0) {
        error_.Set("listen");
        CloseFd(listenFd_);
        return false;
    }
    if (!wake_.Open()) {
        error_.Set("eventfd");
        CloseFd(listenFd_);
        return false;
    }
    // An earlier Stop left this true; it must be false before the thread exists, or Run would end
    // at once.
    stop_ = false;
    thread_ = std::thread(&TcpServer::Run, this);
    return true;
}

void TcpServer::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        wake_.Raise();
        thread_.join();
    }
    CloseFd(listenFd_);
    wake_.Close();
}

void TcpServer::Run() {
    using namespace std::chrono;
    while (!stop_) {
        pollfd fds[3] = {{wake_.Fd(), POLLIN, 0}, {listenFd_, POLLIN, 0}, {clientFd_, POLLIN, 0}};
        // Sleep until the next reply is due, or until something arrives.
        int timeoutMs = -1;
        if (const auto next = wire_.NextWake(); next && clientFd_ >= 0) {
            const auto wait = duration_cast<milliseconds>(*next - ReplyWire::Clock::now());
            // The cast cuts off the fraction, so 2.7 ms becomes 2 and the added 1 makes it 3.
            // Without it poll could return just before the reply is due and spin with a time-out
            // of 0.
            timeoutMs = wait.count() < 0 ? 0 : static_cast<int>(wait.count()) + 1;
        }
        // A negative descriptor (no client) is skipped by poll.
        if (::poll(fds, 3, timeoutMs) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0 || stop_) break;
        // The client is read before a new one is accepted, because these events belong to the
        // descriptor that was polled. After AcceptClient, clientFd_ may be a new socket with
        // nothing to read, and recv would block on it.
        if ((fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadClient();
        if ((fds[1].revents & POLLIN) != 0) AcceptClient();
        SendDue();
        if (clientFd_ >= 0 && wire_.ShouldDrop()) CloseClient();
    }
    CloseClient();
}

void TcpServer::AcceptClient() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    // A failed accept leaves the present client connected.
    if (fd < 0) return;
    CloseClient();  // the new client replaces the old one
    const timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    clientFd_ = fd;
    wire_.Attach();
    ++accepted_;
    hasClient_ = true;
}

void TcpServer::ReadClient() {
    if (clientFd_ < 0) return;
    std::uint8_t buffer[4096];
    const ssize_t n = ::recv(clientFd_, buffer, sizeof buffer, 0);
    if (n > 0) {
        wire_.Feed(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        CloseClient();  // the client went away
    }
}

void TcpServer::SendDue() {
    if (clientFd_ < 0) return;
    for (const auto& frame : wire_.TakeDue(ReplyWire::Clock::now())) {
        // Checked before each frame, so Stop need not wait for the whole batch to be sent.
        if (stop_ || !SendAll(clientFd_, frame)) {
            CloseClient();
            return;
        }
    }
}

void TcpServer::CloseClient() {
    if (clientFd_ < 0) return;
    CloseFd(clientFd_);
    wire_.Detach();
    hasClient_ = false;
}

}  // namespace qv
