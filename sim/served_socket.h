#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace qv {

// What went wrong while a face of the virtual processor (a socket, a pseudo-terminal) started;
// read from any thread.
class StartError {
  public:
    // Keeps `what` followed by the system's reason (errno).
    void Set(const std::string& what);
    void Clear();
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

}  // namespace qv
