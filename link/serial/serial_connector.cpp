#include "link/serial/serial_connector.h"

#include <charconv>

#include "link/link_times.h"

namespace qv {
namespace {

// The pause before each port of the walk.
constexpr std::uint32_t kPortStepPause = 10;
// A port is waited for only while it is open; one that vanished meanwhile has failed.
constexpr IdentityProbe kSerialProbe{
    .waitMs = link_times::kProbeWait, .waitOnlyWhileAlive = true, .lostTransportFails = true};

}  // namespace

SerialConnector::SerialConnector(LinkEvents& events, Options options)
    : options_(std::move(options)), port_(events) {
    if (!options_.listPorts) options_.listPorts = [] { return ListSerialPorts(); };
}

SerialConnector::~SerialConnector() {
    port_.SerialClose();
}

PortLister SerialConnector::OnePort(std::string path) {
    return [path = std::move(path)] { return std::vector<std::string>{path}; };
}

std::int32_t SerialConnector::TimingMode() const {
    return options_.linkMode == kLinkBluetooth ? kLinkBluetooth : kLinkSerial;
}

std::string_view SerialConnector::TitleSuffix() const {
    return options_.linkMode == kLinkBluetooth ? "-BT" : "-COM";
}

void SerialConnector::RefreshPortList() {
    ports_ = DistinctPorts(options_.listPorts());
}

void SerialConnector::SerialConnect(ConnectorLink& link) {
    while (link.Running()) {
        if (!link.Pause(kPortStepPause)) return;
        // Past the end of the list there is no port to try; the list is rebuilt below.
        if (position_ < ports_.size()) {
            const std::string path = ports_[position_++];
            if (port_.SerialOpen(path, options_.baudRate)) {
                if (!link.Running()) {
                    // A stop that came while the port was opening has closed nothing yet.
                    port_.SerialClose();
                } else {
                    link.UseTransport(port_);
                    switch (link.ProbeIdentity(kSerialProbe)) {
                        case ProbeOutcome::kAnswered:
                            return;
                        case ProbeOutcome::kSilent:
                            // On with the next port; this one stays open until the next open
                            // closes it.
                            continue;
                        case ProbeOutcome::kTransportLost:
                            link.Report(LinkReport::kLinking);
                            break;
                    }
                }
            }
        }
        if (position_ < ports_.size()) continue;
        RefreshPortList();
        if (!link.Pause(link_times::kConnectRetryPause)) return;
        position_ = 0;
    }
}

std::optional<SerialTarget> ParseSerialTarget(std::string_view text, std::string& error) {
    SerialTarget target;
    std::string_view path = text;
    if (const auto at = text.rfind('@'); at != std::string_view::npos) {
        const std::string_view digits = text.substr(at + 1);
        std::int32_t baud = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), baud);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            baud <= 0) {
            error = "bad bit rate '" + std::string(digits) + "'";
            return std::nullopt;
        }
        target.baudRate = baud;
        path = text.substr(0, at);
    }
    if (path.empty()) {
        error = "no serial port named";
        return std::nullopt;
    }
    target.path = path;
    return target;
}

}  // namespace qv
