#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "link/network/network_state.h"
#include "platform/os/wake_signal.h"

namespace qv {

// Where the discovery sends and listens. Every address and port is injectable so that tests stay
// on loopback; a default-made config broadcasts nothing and sweeps nothing. The product uses
// Product().
struct DiscoveryConfig {
    // "Get_IP:" goes here first; 0 = no broadcast. Host order, like every address here.
    std::uint32_t broadcastAddress = 0;
    // The module's UDP port: "Get_IP:" and "Get_LinkIP:" go to it.
    std::uint16_t modulePort = 0;
    // The discovery socket is bound here (address 0 = every local address, port 0 = any port).
    std::uint32_t bindAddress = 0;
    std::uint16_t bindPort = 0;
    // This computer's address: the /24 that is swept, and the client the module may report as
    // its own. 0 = found from the interfaces.
    std::uint32_t localAddress = 0;
    // Host numbers swept in that /24; first > last sweeps nothing.
    std::uint8_t sweepFirst = 1;
    std::uint8_t sweepLast = 0;
    // Every wait is multiplied by this; 1 in the product.
    double timeScale = 1.0;

    // Broadcast to 255.255.255.255 and sweep .1 to .254 of the local /24, port 1010 both ways.
    static DiscoveryConfig Product();
};

// The discovery thread: it finds the WiFi module by "Get_IP:" (broadcast, then every host of the
// local /24), then keeps asking it with "Get_LinkIP:" which client it serves for as long as that
// is another computer. Answers land in the shared NetworkState.
class Discovery {
  public:
    Discovery(NetworkState& net, DiscoveryConfig config) : net_(net), config_(config) {}
    ~Discovery() { Stop(); }
    Discovery(const Discovery&) = delete;
    Discovery& operator=(const Discovery&) = delete;

    // Starts a fresh discovery thread; one that still runs is ended first, so exactly one runs
    // afterwards.
    void Start();
    // Ends the thread (each of its waits ends at once) and waits for it.
    void Stop();
    bool Running() const { return running_.load(); }
    // How many times the thread has broadcast and swept since this object was made.
    std::uint32_t Passes() const { return passes_.load(); }
    // The error of the last bind to the configured port, 0 when it worked (or none was tried).
    // The thread then listens on a port the system gives, where modules that answer the sender's
    // port still find it.
    int BindError() const { return bindError_.load(); }
    std::uint16_t BindPort() const { return config_.bindPort; }

  private:
    // Ends the thread and waits for it; callers hold lifecycle_.
    void StopLocked();
    void DiscoveryThread(int wakeFd);
    bool OpenSocket();
    void SendText(std::string_view text, std::uint32_t to) const;
    // Waits up to ms (scaled) for one answer and takes it; then copies the answered records
    // into DeviceAddress and LinkedAddress.
    void ReceiveAnswers(int wakeFd, std::uint32_t ms);
    // Sleeps ms (scaled); false when the thread is asked to end.
    bool Sleep(int wakeFd, std::uint32_t ms);
    bool Stopping() const { return stopping_.load(); }

    NetworkState& net_;
    const DiscoveryConfig config_;

    std::mutex lifecycle_;  // Start and Stop
    std::thread thread_;
    WakeSignal wake_;  // raised by Stop to end every wait of the thread
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::uint32_t> passes_{0};
    std::atomic<int> bindError_{0};
    int socket_ = -1;  // the discovery thread's own
};

// What the user is told when the discovery could not listen on its port: what it costs, and the
// two ways to let the program bind a port below 1024.
std::string DiscoveryBindNotice(std::uint16_t port, int error);

}  // namespace qv
