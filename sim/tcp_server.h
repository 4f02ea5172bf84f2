#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/os/wake_signal.h"
#include "sim/reply_schedule.h"
#include "sim/served_socket.h"
#include "sim/virtual_processor.h"

namespace qv {

// The virtual processor behind a TCP port, the way the WiFi module carries the frames. One
// client at a time: a new client replaces the old one. Binds to the given IPv4 address only.
class TcpServer {
  public:
    static constexpr const char* kDefaultAddress = "127.0.0.1";

    // Port 0 lets the system pick a free port; Port() tells which after Start.
    explicit TcpServer(VirtualProcessor& sim, std::string address = kDefaultAddress,
                       std::uint16_t port = 0);
    ~TcpServer();

    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds, listens and starts serving. False (with Error() saying why) when the address is not
    // an IPv4 address or cannot be bound.
    bool Start();
    // Closes the client and the listening socket and joins the server thread.
    void Stop();

    std::uint16_t Port() const { return port_.load(); }
    const std::string& Address() const { return address_; }
    std::string Error() const { return error_.Text(); }

    // Clients accepted since Start, and whether one is connected now.
    int ClientsAccepted() const { return accepted_.load(); }
    bool HasClient() const { return hasClient_.load(); }

  private:
    void Run();
    void AcceptClient();
    void ReadClient();
    void SendDue();
    void CloseClient();

    ReplyWire wire_;
    const std::string address_;
    std::atomic<std::uint16_t> port_;

    int listenFd_ = -1;
    int clientFd_ = -1;  // server thread only
    WakeSignal wake_;    // Stop raises it to end the server thread
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<bool> hasClient_{false};
    StartError error_;
};

}  // namespace qv
