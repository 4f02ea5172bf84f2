#include "link/network/net_connector.h"

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/network/ipv4_address.h"
#include "link/network/module_text.h"
#include "link/send_frame.h"

namespace qv {
namespace {

// Told to the main window when more than one module has answered (it takes no action).
constexpr std::uintptr_t kNotifyModulesFound = 10;

constexpr std::uint32_t kDiscoveryStartPause = 50;
constexpr std::uint32_t kModuleCheckStep = 20;
constexpr std::uint32_t kLinkingPause = 50;
constexpr std::uint32_t kModulesFoundPause = 100;
constexpr std::uint32_t kTryPause = 100;

}  // namespace

NetConfig NetConfig::Product() {
    NetConfig c;
    c.discovery = DiscoveryConfig::Product();
    c.tcpPort = kModulePort;
    return c;
}

NetConnector::NetConnector(LinkContext& link, NetConfig config)
    : link_(link),
      config_([&] {
          config.discovery.timeScale = config.timeScale;
          return config;
      }()),
      net_(std::make_shared<NetworkState>()),
      tcp_(link, "", config_.tcpPort, config_.timeScale),
      discovery_(*net_, config_.discovery) {
    // Made on the link thread before any transport of this link runs, so no receive thread
    // reads the hook while it changes.
    link_.moduleText = [net = net_](std::string_view text) {
        ParseModuleText(*net, text.data(), text.size());
    };
}

NetConnector::~NetConnector() {
    Close();
    qv::Transport* self = &tcp_;
    link_.transport.compare_exchange_strong(self, nullptr);
}

std::int32_t NetConnector::TimingMode() const {
    return kLinkNetwork;
}

void NetConnector::Close() {
    StopDiscovery();
    tcp_.TcpClose();
}

void NetConnector::StopDiscovery() {
    std::lock_guard guard(discoveryLock_);
    discovery_.Stop();
}

void NetConnector::RestartDiscovery(LinkEngine& engine) {
    std::lock_guard guard(discoveryLock_);
    // A Close that came first has already stopped the link: no new thread then.
    if (engine.Running()) discovery_.Start();
}

bool NetConnector::WaitForModule(LinkEngine& engine) {
    if (!engine.Pause(kDiscoveryStartPause)) return false;
    while (!net_->ModuleAvailable()) {
        if (!engine.Pause(kModuleCheckStep)) return false;
    }
    return true;
}

int NetConnector::TryModule(LinkEngine& engine) {
    const std::uint32_t device = net_->DeviceAddress.load();
    // The address was dropped after a failed probe: wait for the module to answer again.
    if (device == 0) return 0;
    tcp_.SetAddress(FormatIpv4(device), config_.tcpPort);
    if (tcp_.TcpConnect() != 0) return 0;
    Slot& identity = link_.table[kSlotIdentity];
    identity.received = 0;
    const std::uint8_t slotZero[] = {0x00, 0x00};
    link_.state.AwaitingReply = 1;
    SendFrame(link_, kCmdReadParams, slotZero);
    const bool signalled = engine.WaitForReply(link_times::kNetworkProbeWait);
    link_.state.AwaitingReply = 0;
    return signalled && identity.IsReceived() ? 1 : -1;
}

void NetConnector::NetConnect(LinkEngine& engine) {
    NetworkState& net = *net_;
    net.DeviceAddress = 0;
    net.LinkedAddress = kAddressUnknown;
    tcp_.TcpClose();
    // The previous discovery thread is ended before the new one starts, so one always runs.
    StopDiscovery();
    if (!engine.Pause(kDiscoveryStartPause)) return;
    RestartDiscovery(engine);
    if (!WaitForModule(engine)) {
        StopDiscovery();
        return;
    }
    link_.transport = &tcp_;

    LinkState& s = link_.state;
    while (engine.Running()) {
        engine.ReportLinking();
        engine.Pause(kLinkingPause);
        if (const std::size_t count = net.found.Count(); count > 1) {
            if (engine.Running()) {
                engine.Host().SendMessage(WM_LINK_NOTIFY, kNotifyModulesFound,
                                          static_cast<std::intptr_t>(count));
            }
            net.found.Clear();
            engine.Pause(kModulesFoundPause);
        }
        s.LinkUp = 0;
        bool dropped = false;
        while (s.LinkUp.load() == 0 && engine.Running() && !dropped) {
            const int result = TryModule(engine);
            if (result > 0) {
                engine.ReportLinked();
                s.LinkUp = 1;
            } else if (result < 0) {
                engine.ReportLinking();
                // Forget the module's answer too, so the discovery finds it anew rather than
                // handing back the address that did not answer.
                net.ipAnswer.Clear();
                net.DeviceAddress = 0;
                dropped = true;
            }
            engine.Pause(kTryPause);
        }
        if (s.LinkUp.load() != 0) return;
    }
    StopDiscovery();
}

}  // namespace qv
