#include "link/network/net_connector.h"

#include <atomic>

#include "link/link_times.h"
#include "link/link_type_waits.h"
#include "link/network/ipv4_address.h"
#include "link/network/module_text.h"

namespace qv {
namespace {

constexpr std::uint32_t kDiscoveryStartPause = 50;
constexpr std::uint32_t kModuleCheckStep = 20;
constexpr std::uint32_t kLinkingPause = 50;
constexpr std::uint32_t kModulesFoundPause = 100;
constexpr std::uint32_t kTryPause = 100;

// The module's answer counts only when it ended the wait.
constexpr IdentityProbe kNetworkProbe{.waitMs = link_times::kNetworkProbeWait,
                                      .answerNeedsReply = true};

// A port the program may not bind stays so for the whole run: the user hears of it once.
std::atomic<bool> bindFailureTold{false};

}  // namespace

NetConfig NetConfig::Product() {
    NetConfig c;
    c.discovery = DiscoveryConfig::Product();
    c.tcpPort = kModulePort;
    return c;
}

NetConnector::NetConnector(LinkEvents& events, NetConfig config)
    : config_([&] {
          config.discovery.timeScale = config.timeScale;
          return config;
      }()),
      tcp_(events, "", config_.tcpPort, config_.timeScale),
      discovery_(net_, config_.discovery) {}

NetConnector::~NetConnector() {
    Close();
}

std::int32_t NetConnector::TimingMode() const {
    return kLinkNetwork;
}

void NetConnector::ModuleText(std::string_view text) {
    ParseModuleText(net_, text.data(), text.size());
}

void NetConnector::Close() {
    StopDiscovery();
    tcp_.TcpClose();
}

void NetConnector::StopDiscovery() {
    std::lock_guard guard(discoveryLock_);
    discovery_.Stop();
}

void NetConnector::RestartDiscovery(ConnectorLink& link) {
    std::lock_guard guard(discoveryLock_);
    // A Close that came first has already stopped the link: no new thread then.
    if (link.Running()) discovery_.Start();
}

void NetConnector::ReportBindFailure(ConnectorLink& link) const {
    const int error = discovery_.BindError();
    if (error == 0 || bindFailureTold.exchange(true)) return;
    link.ShowAdvice(DiscoveryBindNotice(discovery_.BindPort(), error));
}

bool NetConnector::WaitForModule(ConnectorLink& link) {
    if (!link.Pause(kDiscoveryStartPause)) return false;
    while (!net_.ModuleAvailable()) {
        ReportBindFailure(link);
        if (!link.Pause(kModuleCheckStep)) return false;
    }
    ReportBindFailure(link);
    return true;
}

int NetConnector::TryModule(ConnectorLink& link) {
    const std::uint32_t device = net_.DeviceAddress.load();
    // The address was dropped after a failed probe: wait for the module to answer again.
    if (device == 0) return 0;
    tcp_.SetAddress(FormatIpv4(device), config_.tcpPort);
    if (tcp_.TcpConnect() != 0) return 0;
    return link.ProbeIdentity(kNetworkProbe) == ProbeOutcome::kAnswered ? 1 : -1;
}

void NetConnector::NetConnect(ConnectorLink& link) {
    net_.DeviceAddress = 0;
    net_.LinkedAddress = kAddressUnknown;
    tcp_.TcpClose();
    // The previous discovery thread is ended before the new one starts, so one always runs.
    StopDiscovery();
    if (!link.Pause(kDiscoveryStartPause)) return;
    RestartDiscovery(link);
    if (!WaitForModule(link)) {
        StopDiscovery();
        return;
    }
    link.UseTransport(tcp_);

    while (link.Running()) {
        link.Report(LinkReport::kLinking);
        link.Pause(kLinkingPause);
        if (const std::size_t count = net_.found.Count(); count > 1) {
            link.ReportModulesFound(count);
            net_.found.Clear();
            link.Pause(kModulesFoundPause);
        }
        link.Report(LinkReport::kDown);
        bool linked = false;
        bool dropped = false;
        while (!linked && !dropped && link.Running()) {
            const int result = TryModule(link);
            if (result > 0) {
                linked = true;
            } else if (result < 0) {
                link.Report(LinkReport::kLinking);
                // Forget the module's answer too, so the discovery finds it anew rather than
                // handing back the address that did not answer.
                net_.ipAnswer.Clear();
                net_.DeviceAddress = 0;
                dropped = true;
            }
            link.Pause(kTryPause);
        }
        if (linked) return;
    }
    StopDiscovery();
}

}  // namespace qv
