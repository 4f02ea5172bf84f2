#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace qv {

// What went wrong while a network face of the virtual processor started; read from any thread.
class StartError {
  public:
    // Keeps `what` followed by the system's reason (errno).
    void Set(const std::string& what);
    std::string Text() const;

  private:
    mutable std::mutex lock_;
    std::string text_;
};

// A socket of `type` (SOCK_STREAM, SOCK_DGRAM) bound to `address`:`port`, an IPv4 address. Port 0
// lets the system pick one; `bound` receives the address actually bound. Returns -1, with `error`
// set, when the address is not IPv4 or the socket cannot be bound.
int OpenBoundSocket(int type, const std::string& address, std::uint16_t port, sockaddr_in& bound,
                    StartError& error);

// Wakes a thread that sleeps in poll() on Fd(): Stop raises it before joining the thread.
class WakeSignal {
  public:
    WakeSignal() = default;
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    bool Open();
    int Fd() const { return fd_; }
    void Raise();
    void Close();

  private:
    int fd_ = -1;
};

}  // namespace qv
