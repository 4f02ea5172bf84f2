#include "shell/shell_link.h"

#include "link/link_times.h"
#include "link/network/net_connector.h"
#include "link/parser.h"
#include "link/probe_connector.h"
#include "link/serial/serial_connector.h"
#include "link/usb/usb_connector.h"
#include "sim/in_process_link.h"
#include "sim/virtual_processor.h"

namespace qv {

namespace {
constexpr const char* kProgramName = "QV418N";
constexpr const char* kSimulatorSuffix = "-SIM";
}  // namespace

ShellLink::ShellLink(Options options)
    : options_(options), host_([this] { return link_.state.LinkRunning.load() == 0; }) {
    link_.host = &host_;
    if (options_.simulator) {
        sim_ = options_.sim;
        if (sim_ == nullptr) {
            ownSim_ = std::make_unique<VirtualProcessor>();
            sim_ = ownSim_.get();
        }
        transport_ = std::make_unique<InProcessTransport>(
            *sim_,
            [this](const std::uint8_t* data, std::size_t n) { ParseReceived(link_, data, n); });
    }
    LinkEngine::Options engineOptions;
    engineOptions.timeScale = options_.timeScale;
    engineOptions.readSettings = !options_.simulator;
    engineOptions.programName = kProgramName;
    engine_ = std::make_unique<LinkEngine>(link_, MakeFactory(), engineOptions);
}

ShellLink::~ShellLink() {
    StopLink();
    engine_.reset();
    if (transport_) transport_->Close();
}

LinkEngine::ConnectorFactory ShellLink::MakeFactory() {
    if (options_.simulator) {
        // Answers like a USB device, so the link runs with the USB waits.
        return [this](std::int32_t, std::int32_t) -> std::unique_ptr<LinkConnector> {
            return std::make_unique<ProbeConnector>(
                *transport_,
                ProbeConnector::Params{kLinkUsb, kSimulatorSuffix, link_times::kProbeWait});
        };
    }
    return [this](std::int32_t linkMode, std::int32_t) -> std::unique_ptr<LinkConnector> {
        switch (linkMode) {
            case kLinkUsb:
                return MakeUsbConnector(link_);
            case kLinkNetwork:
                return std::make_unique<NetConnector>(link_, NetConfig::Product());
            case kLinkBluetooth:
                return MakeSerialConnector(link_, kLinkBluetooth);
            default:
                return MakeSerialConnector(link_, kLinkSerial);
        }
    };
}

bool ShellLink::StartLink(QWidget* mainWindow, ProgressPanel* progress) {
    host_.Attach(mainWindow, progress);
    return engine_->StartLink();
}

void ShellLink::StopLink() {
    engine_->StopLink();
}

}  // namespace qv
