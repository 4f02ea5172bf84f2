#include "link/serial/serial_connector.h"

#include <charconv>

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/send_frame.h"

namespace qv {
namespace {

// The pause before each port of the walk.
constexpr std::uint32_t kPortStepPause = 10;

}  // namespace

SerialConnector::SerialConnector(LinkContext& link, Options options)
    : link_(link), options_(std::move(options)), port_(link) {
    if (!options_.listPorts) options_.listPorts = [] { return ListSerialPorts(); };
}

SerialConnector::~SerialConnector() {
    port_.SerialClose();
    // The engine must not send through a port that no longer exists.
    Transport* mine = &port_;
    link_.transport.compare_exchange_strong(mine, nullptr);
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

SerialConnector::Probe SerialConnector::ProbePort(LinkEngine& engine, const std::string& path) {
    LinkContext& link = engine.Link();
    const std::int32_t baud = options_.baudRate.value_or(link.state.BaudRate.load());
    if (!port_.SerialOpen(path, baud)) return Probe::kNotOpened;
    // A stop that came while the port was opening has closed nothing yet.
    if (!engine.Running()) {
        port_.SerialClose();
        return Probe::kNotOpened;
    }
    link.transport = &port_;
    link.table[kSlotIdentity].received = 0;
    link.state.AwaitingReply = 1;
    const std::uint8_t slotZero[] = {0x00, 0x00};
    SendFrame(link, kCmdReadParams, slotZero);
    if (port_.Alive()) engine.WaitForReply(link_times::kProbeWait);
    link.state.AwaitingReply = 0;
    if (!port_.Alive()) return Probe::kVanished;
    return link.table[kSlotIdentity].IsReceived() ? Probe::kAnswered : Probe::kSilent;
}

void SerialConnector::SerialConnect(LinkEngine& engine) {
    while (engine.Running()) {
        if (!engine.Pause(kPortStepPause)) return;
        // Past the end of the list there is no port to try; the list is rebuilt below.
        if (position_ < ports_.size()) {
            const std::string path = ports_[position_++];
            switch (ProbePort(engine, path)) {
                case Probe::kAnswered:
                    engine.ReportLinked();
                    engine.Link().state.LinkUp = 1;
                    return;
                case Probe::kSilent:
                    // On with the next port; this one stays open until the next open closes it.
                    continue;
                case Probe::kVanished:
                    engine.ReportLinking();
                    break;
                case Probe::kNotOpened:
                    break;
            }
        }
        if (position_ < ports_.size()) continue;
        RefreshPortList();
        if (!engine.Pause(link_times::kConnectRetryPause)) return;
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

std::unique_ptr<LinkConnector> MakeSerialConnector(LinkContext& link, std::int32_t linkMode) {
    return std::make_unique<SerialConnector>(link, SerialConnector::Options{linkMode, {}, {}});
}

std::unique_ptr<LinkConnector> MakeFixedSerialConnector(LinkContext& link, std::int32_t linkMode,
                                                        const SerialTarget& target) {
    SerialConnector::Options options;
    options.linkMode = linkMode;
    options.listPorts = [path = target.path] { return std::vector<std::string>{path}; };
    options.baudRate = target.baudRate;
    return std::make_unique<SerialConnector>(link, std::move(options));
}

}  // namespace qv
