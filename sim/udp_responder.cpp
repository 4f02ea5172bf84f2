/*
 * Answers two kinds of discovery question on a UDP socket, from a single thread that sleeps in
 * poll until a datagram or the wake signal arrives. Start binds the socket and records its own
 * address before the thread exists, so Run and Answer read both without a lock; the linked address
 * and the counters are atomic because other threads use them meanwhile. Stop joins the thread
 * before it closes the descriptors.
 */
#include "sim/udp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/os/socket_io.h"

namespace qv {
namespace {

constexpr std::string_view kGetIp = "Get_IP:";
constexpr std::string_view kGetLinkIp = "Get_LinkIP:";

std::string WithHex(std::string_view key, std::uint32_t address) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", address);
    return std::string(key) + hex;
}

}  // namespace

UdpResponder::UdpResponder(std::string address, std::uint16_t port)
    : address_(std::move(address)), port_(port) {}

UdpResponder::~UdpResponder() {
    Stop();
}

bool UdpResponder::Start() {
    if (thread_.joinable()) return true;
    sockaddr_in bound{};
    fd_ = OpenBoundSocket(SOCK_DGRAM, address_, port_.load(), bound, error_);
    if (fd_ < 0) return false;
    own_ = ntohl(bound.sin_addr.s_addr);
    port_ = ntohs(bound.sin_port);
    if (!wake_.Open()) {
        error_.Set("eventfd");
        CloseFd(fd_);
        return false;
    }
    thread_ = std::thread(&UdpResponder::Run, this);
    return true;
}

void UdpResponder::Stop() {
    if (thread_.joinable()) {
        wake_.Raise();
        thread_.join();
    }
    CloseFd(fd_);
    wake_.Close();
}

void UdpResponder::Run() {
    for (;;) {
        pollfd fds[2] = {{wake_.Fd(), POLLIN, 0}, {fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents != 0) return;
        if ((fds[1].revents & POLLIN) != 0) Answer();
    }
}

void UdpResponder::Answer() {
    char buffer[1500];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // poll can report a datagram that the system then discards, so the read must not block, or the
    // wake signal would go unseen.
    const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (n <= 0) return;
    const std::string_view question(buffer, static_cast<std::size_t>(n));
    std::string reply;
    // Only the start of the datagram is compared, so text after the key is ignored. Neither key is
    // a prefix of the other, so the order of the two tests does not matter.
    if (question.starts_with(kGetLinkIp)) {
        ++linkIpQuestions_;
        reply = WithHex(kGetLinkIp, linked_.load());
    } else if (question.starts_with(kGetIp)) {
        ++ipQuestions_;
        reply = WithHex(kGetIp, own_);
    } else {
        return;  // the module has nothing to say to anything else
    }
    ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), length);
}

}  // namespace qv
