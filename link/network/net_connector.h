#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "link/link_connector.h"
#include "link/link_events.h"
#include "link/network/discovery.h"
#include "link/network/network_state.h"
#include "link/network/tcp_transport.h"

namespace qv {

// Where the network link looks for the WiFi module and connects to it.
struct NetConfig {
    DiscoveryConfig discovery;
    // The module's TCP port.
    std::uint16_t tcpPort = kModulePort;
    // Every wait of the discovery and of the TCP recovery is multiplied by this (the engine
    // scales its own waits); 1 in the product.
    double timeScale = 1.0;

    // The module's ports 1010, broadcast and sweep of the local /24.
    static NetConfig Product();
};

// The network link: finds the WiFi module, waits until it is free or already serves this
// computer, connects by TCP and reads slot 0 until the processor answers. The discovery keeps
// running while the link is up. Text replies of the module inside frames (reply 87) are taken
// as discovery answers.
class NetConnector : public LinkConnector {
  public:
    NetConnector(LinkEvents& events, NetConfig config);
    ~NetConnector() override;

    std::int32_t TimingMode() const override;
    std::string_view TitleSuffix() const override { return "-NET"; }
    // The connect loop; returns when the processor answered the read of slot 0 (the link is then
    // up) or the link is stopping.
    void Connect(ConnectorLink& link) override { NetConnect(link); }
    // Ends the discovery thread and the TCP connection with its receive thread.
    void Close() override;
    bool TransportAlive() const override { return tcp_.Alive(); }
    void ModuleText(std::string_view text) override;

    void NetConnect(ConnectorLink& link);

    const NetworkState& State() const { return net_; }
    TcpTransport& Tcp() { return tcp_; }
    const Discovery& DiscoveryThread() const { return discovery_; }

  private:
    // Waits until discovery has found a module that may be linked; false when the link stops.
    bool WaitForModule(ConnectorLink& link);
    // Connects to the module's address and reads slot 0. +1 linked, 0 no connection (try the
    // same address again), -1 no answer (the address is dropped).
    int TryModule(ConnectorLink& link);
    void RestartDiscovery(ConnectorLink& link);
    void StopDiscovery();
    // Tells the user, once in the program's run, that the discovery could not take its port.
    void ReportBindFailure(ConnectorLink& link) const;

    NetConfig config_;
    NetworkState net_;
    TcpTransport tcp_;
    std::mutex discoveryLock_;  // starting it on the link thread against Close from elsewhere
    Discovery discovery_;
};

}  // namespace qv
