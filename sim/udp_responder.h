#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/os/wake_signal.h"
#include "sim/served_socket.h"

namespace qv {

// The WiFi module's discovery face: a UDP socket bound to one IPv4 address that answers
// "Get_IP:" with "Get_IP:" and its own address as eight upper-case hex digits, and "Get_LinkIP:"
// with "Get_LinkIP:" and the address of the client it serves (00000000 while it is free). Each
// answer goes back to the address and port it came from.
class UdpResponder {
  public:
    // Port 0 lets the system pick a free port; Port() tells which after Start.
    explicit UdpResponder(std::string address, std::uint16_t port = 0);
    ~UdpResponder();

    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    // Binds and starts answering. False (with Error() saying why) when the address is not an
    // IPv4 address or cannot be bound.
    bool Start();
    void Stop();

    std::uint16_t Port() const { return port_.load(); }
    const std::string& Address() const { return address_; }
    std::string Error() const { return error_.Text(); }

    // The client the module reports as linked, host order; 0 = free.
    void SetLinkedAddress(std::uint32_t address) { linked_ = address; }
    std::uint32_t LinkedAddress() const { return linked_.load(); }

    // Questions answered since Start.
    int IpQuestions() const { return ipQuestions_.load(); }
    int LinkIpQuestions() const { return linkIpQuestions_.load(); }

  private:
    void Run();
    void Answer();

    const std::string address_;
    std::uint32_t own_ = 0;  // address_ as a number, host order
    std::atomic<std::uint16_t> port_;
    std::atomic<std::uint32_t> linked_{0};
    std::atomic<int> ipQuestions_{0};
    std::atomic<int> linkIpQuestions_{0};

    int fd_ = -1;
    WakeSignal wake_;  // Stop raises it to end the thread
    std::thread thread_;
    StartError error_;
};

}  // namespace qv
