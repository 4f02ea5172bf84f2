/*
 * Turns a link description into the connector an engine works with. MakeEngine gives the engine a
 * callback into Make, so a connector is built whenever the engine calls it, for the choice passed
 * at that moment. Make goes by the description, or by that choice when the description defers to
 * the settings, and small helpers fill in the connector options. A simulated processor is settled
 * in the constructor and shared by the Sim connectors the factory makes.
 */
#include "connect/link_factory.h"

#include "link/link_times.h"
#include "link/network/tcp_transport.h"
#include "link/probe_connector.h"
#include "link/serial/serial_connector.h"
#include "link/usb/hidapi/hidapi_backend.h"
#include "link/usb/usb_connector.h"
#include "presets/settings.h"
#include "sim/in_process_link.h"
#include "sim/virtual_processor.h"

namespace qv {
namespace {

// The HID library of the whole process, like the device object it stands for.
HidBackend& SystemHidBackend() {
    // Built on the first call, so a run that makes no USB link to the system's devices never
    // constructs it.
    static HidapiBackend backend;
    return backend;
}

static_assert(Settings::kLinkUsb == kLinkUsb, "the settings and the link name USB alike");

void ReadStoredChoice(LinkEngine::LinkChoice& choice) {
    const Settings settings;
    choice.linkMode = settings.LinkType();
    // With no stored bit rate, the value already in `choice` stays.
    choice.baudRate = settings.BitRate().value_or(choice.baudRate);
}

}  // namespace

LinkFactory::LinkFactory(LinkSpec spec, Options options)
    : spec_(std::move(spec)), options_(std::move(options)) {
    if (spec_.kind == LinkSpec::Kind::Sim) {
        // For other kinds sim_ stays null even if the options name a simulator. Make dereferences
        // it for Sim, so it must be set here. ownSim_ holds only a processor created here; one
        // passed in still belongs to the caller.
        sim_ = options_.sim;
        if (sim_ == nullptr) {
            ownSim_ = std::make_unique<VirtualProcessor>();
            sim_ = ownSim_.get();
        }
    }
}

// Defined here because the header only declares VirtualProcessor, and unique_ptr needs the
// complete type to delete it.
LinkFactory::~LinkFactory() = default;

std::unique_ptr<LinkEngine> LinkFactory::MakeEngine(LinkContext& link, double timeScale,
                                                    std::string programName) {
    LinkEngine::Options options;
    options.timeScale = timeScale;
    if (spec_.kind == LinkSpec::Kind::Settings) options.storedChoice = ReadStoredChoice;
    options.programName = std::move(programName);
    return std::make_unique<LinkEngine>(
        link,
        [this](const LinkEngine::LinkChoice& choice, LinkEvents& events) {
            return Make(choice, events);
        },
        options);
}

std::unique_ptr<LinkConnector> LinkFactory::Make(const LinkEngine::LinkChoice& choice,
                                                 LinkEvents& events) {
    switch (spec_.kind) {
        case LinkSpec::Kind::Settings:
            switch (choice.linkMode) {
                case kLinkUsb:
                    return MakeUsb(events);
                case kLinkNetwork:
                    return MakeNet(events);
                // serialPorts is copied into the by-value parameter, so the factory keeps its own
                // for the next connector.
                default:
                    // Bluetooth or, for any other value, serial COM: the system's ports walked.
                    return MakeSerial(choice.linkMode, options_.serialPorts, choice.baudRate,
                                      events);
            }
        case LinkSpec::Kind::Sim:
            // It answers like a USB device, so the link runs with the USB waits.
            return std::make_unique<ProbeConnector>(
                std::make_unique<InProcessTransport>(*sim_, events),
                ProbeConnector::Params{
                    kLinkUsb, kSimulatorSuffix, {.waitMs = link_times::kProbeWait}});
        case LinkSpec::Kind::Tcp:
            // The time scale here is the factory's option; the one given to MakeEngine does not
            // reach this transport, so scaling both takes two settings.
            return std::make_unique<ProbeConnector>(
                std::make_unique<TcpTransport>(events, spec_.host, spec_.port, options_.timeScale),
                ProbeConnector::Params{
                    kLinkNetwork, "-NET", {.waitMs = link_times::kNetworkProbeWait}});
        case LinkSpec::Kind::Usb:
            return MakeUsb(events);
        // Without a bit rate in the description, the one in `choice` is used.
        case LinkSpec::Kind::Serial:
        case LinkSpec::Kind::Bluetooth:
            // The port named, at the bit rate named; there is nothing to walk.
            return MakeSerial(
                spec_.kind == LinkSpec::Kind::Bluetooth ? kLinkBluetooth : kLinkSerial,
                SerialConnector::OnePort(spec_.path), spec_.baudRate.value_or(choice.baudRate),
                events);
        case LinkSpec::Kind::Net:
            return MakeNet(events);
    }
    // Reached only if `kind` holds a value outside the cases above; the caller then gets no
    // connector.
    return nullptr;
}

std::unique_ptr<LinkConnector> LinkFactory::MakeUsb(LinkEvents& events) {
    HidBackend& backend =
        options_.hidBackend != nullptr ? *options_.hidBackend : SystemHidBackend();
    return std::make_unique<UsbConnector>(
        events, backend, UsbConnector::Options{options_.usbLockFolder, options_.usb});
}

std::unique_ptr<LinkConnector> LinkFactory::MakeSerial(std::int32_t linkMode, PortLister ports,
                                                       std::int32_t baudRate, LinkEvents& events) {
    return std::make_unique<SerialConnector>(
        events, SerialConnector::Options{linkMode, std::move(ports), baudRate});
}

std::unique_ptr<LinkConnector> LinkFactory::MakeNet(LinkEvents& events) {
    // A given NetConfig replaces the product's as a whole; the two are not merged.
    return std::make_unique<NetConnector>(events, options_.net.value_or(NetConfig::Product()));
}

}  // namespace qv
