#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "connect/link_spec.h"
#include "link/link_engine.h"
#include "link/network/net_connector.h"
#include "link/serial/serial_ports.h"
#include "link/usb/usb_transport.h"

namespace qv {

class HidBackend;
class VirtualProcessor;

// Builds the link one description names: the connector and, with it, the transports, all
// reporting to the engine that asks. The desktop program, the client, the benchmarks and the
// tests all build their links here.
class LinkFactory {
  public:
    // What tests put in place of the system's devices and the product's discovery.
    struct Options {
        // Multiplies the TCP link's own waits (its recovery); the engine scales its own.
        double timeScale = 1.0;
        // Sim: the virtual processor to link to; one of the factory's own when null.
        VirtualProcessor* sim = nullptr;
        // USB: the HID devices to search; the system's when null.
        HidBackend* hidBackend = nullptr;
        // USB: where the channel's lock file lives; the user's runtime folder when empty.
        std::string usbLockFolder;
        UsbTransport::Options usb;
        // Serial or Bluetooth from the settings: the ports to walk; the system's when empty.
        PortLister serialPorts;
        // Net: where to look for the WiFi module; the product's broadcast and sweep when empty.
        std::optional<NetConfig> net;
    };

    // The title suffix of a link to the built-in virtual processor.
    static constexpr const char* kSimulatorSuffix = "-SIM";

    explicit LinkFactory(LinkSpec spec) : LinkFactory(std::move(spec), Options{}) {}
    LinkFactory(LinkSpec spec, Options options);
    ~LinkFactory();
    LinkFactory(const LinkFactory&) = delete;
    LinkFactory& operator=(const LinkFactory&) = delete;

    // An engine on `link` whose links this factory builds; it reads the link type from the
    // settings exactly when the description says so. The factory must outlive the engine.
    std::unique_ptr<LinkEngine> MakeEngine(LinkContext& link, double timeScale = 1.0,
                                           std::string programName = "QV418N");

    // The connector for the description, or for the link type and bit rate the settings chose.
    std::unique_ptr<LinkConnector> Make(const LinkEngine::LinkChoice& choice, LinkEvents& events);

    const LinkSpec& Spec() const { return spec_; }
    // The virtual processor of a Sim link; null for the others.
    VirtualProcessor* Simulator() const { return sim_; }

  private:
    std::unique_ptr<LinkConnector> MakeUsb(LinkEvents& events);
    std::unique_ptr<LinkConnector> MakeSerial(std::int32_t linkMode, PortLister ports,
                                              std::int32_t baudRate, LinkEvents& events);
    std::unique_ptr<LinkConnector> MakeNet(LinkEvents& events);

    LinkSpec spec_;
    Options options_;
    std::unique_ptr<VirtualProcessor> ownSim_;
    VirtualProcessor* sim_ = nullptr;
};

}  // namespace qv
