#include "sim/udp_responder.h"
#include "platform/os/socket_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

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
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port_.load());
    if (::inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1) {
        errno = EINVAL;
        Fail("not an IPv4 address: " + address_);
        return false;
    }
    own_ = ntohl(addr.sin_addr.s_addr);
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        Fail("socket");
        return false;
    }
    // The program's discovery may hold the same port on every address of this computer.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        Fail("bind " + address_ + ":" + std::to_string(port_.load()));
        return false;
    }
    socklen_t length = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        Fail("getsockname");
        return false;
    }
    port_ = ntohs(addr.sin_port);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        Fail("eventfd");
        return false;
    }
    thread_ = std::thread(&UdpResponder::Run, this);
    return true;
}

void UdpResponder::Stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    CloseFd(fd_);
    CloseFd(wakeFd_);
}

std::string UdpResponder::Error() const {
    std::lock_guard guard(errorLock_);
    return error_;
}

void UdpResponder::Fail(const std::string& what) {
    {
        std::lock_guard guard(errorLock_);
        error_ = what + ": " + std::strerror(errno);
    }
    CloseFd(fd_);
}

void UdpResponder::Run() {
    for (;;) {
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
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
    const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (n <= 0) return;
    const std::string_view question(buffer, static_cast<std::size_t>(n));
    std::string reply;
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
