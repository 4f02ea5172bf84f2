#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "link/frame.h"
#include "link/rx_buffer.h"

namespace qv::test {

// A minimal program-side TCP peer on the loopback address, with bounded reads.
class LoopbackClient {
  public:
    explicit LoopbackClient(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        const timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~LoopbackClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool Connected() const { return connected_; }

    bool Send(std::uint8_t cmd, const std::vector<std::uint8_t>& payload) {
        const auto frame = BuildFrame(cmd, payload);
        return ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(frame.size());
    }

    // Reads until `count` complete frames have arrived; fewer when the peer closes or the read
    // time-out passes.
    std::vector<std::vector<std::uint8_t>> ReadFrames(std::size_t count) {
        while (pending_.size() < count && ReadSome()) {
        }
        const auto take = std::min(count, pending_.size());
        std::vector<std::vector<std::uint8_t>> out(pending_.begin(),
                                                   pending_.begin() + static_cast<long>(take));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(take));
        return out;
    }

    // True when the peer closes the connection before the read time-out (any data first is
    // discarded).
    bool SeesClose() {
        std::uint8_t buffer[512];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;
        }
    }

  private:
    bool ReadSome() {
        std::uint8_t buffer[512];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        std::vector<std::uint8_t> frames;
        rx_.Feed({buffer, static_cast<std::size_t>(n)}, frames);
        for (std::size_t at = 0; at < frames.size(); at += ReceivedFrameLength(&frames[at])) {
            pending_.emplace_back(&frames[at], &frames[at] + ReceivedFrameLength(&frames[at]));
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    RxBuffer rx_;
    std::vector<std::vector<std::uint8_t>> pending_;  // complete frames not yet handed out
};

}  // namespace qv::test
