#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_connector.h"
#include "link/link_context.h"
#include "link/link_timing.h"
#include "link/serial/serial_port.h"
#include "link/serial/serial_ports.h"

namespace qv {

// The connect loop of serial COM mode and Bluetooth mode. The user names no port: the loop walks
// the system's serial ports and takes the first on which the processor answers a read of slot 0.
// The two modes differ only in their waits and the title suffix.
class SerialConnector : public LinkConnector {
  public:
    struct Options {
        // kLinkBluetooth for a Bluetooth serial port; anything else is serial COM.
        std::int32_t linkMode = kLinkSerial;
        // The ports to walk; the system's serial ports when empty.
        PortLister listPorts;
        // The bit rate; the link's BaudRate when not given.
        std::optional<std::int32_t> baudRate;
    };

    SerialConnector(LinkContext& link, Options options);
    ~SerialConnector() override;

    std::int32_t TimingMode() const override;
    std::string_view TitleSuffix() const override;
    // Walks the port list until the processor answers or the link stops.
    void Connect(LinkEngine& engine) override { SerialConnect(engine); }
    void Close() override { port_.SerialClose(); }
    bool TransportAlive() const override { return port_.Alive(); }

    void SerialConnect(LinkEngine& engine);
    // Rebuilds the port list from the lister, each device once.
    void RefreshPortList();

    SerialPort& Port() { return port_; }

  private:
    enum class Probe { kAnswered, kSilent, kVanished, kNotOpened };
    // Opens the port and reads slot 0 from it.
    Probe ProbePort(LinkEngine& engine, const std::string& path);

    LinkContext& link_;
    Options options_;
    SerialPort port_;
    // Used by the link thread only. Empty at first, so the first pass builds it.
    std::vector<std::string> ports_;
    std::size_t position_ = 0;
};

// A serial port named by the user of the headless client: "PATH" or "PATH@BAUD".
struct SerialTarget {
    std::string path;
    std::optional<std::int32_t> baudRate;
};

// Nothing, and a reason in `error`, when the path is empty or the bit rate is not a positive
// number.
std::optional<SerialTarget> ParseSerialTarget(std::string_view text, std::string& error);

// The connector of the desktop application: walks the system's ports.
std::unique_ptr<LinkConnector> MakeSerialConnector(LinkContext& link, std::int32_t linkMode);

// The connector of the headless client: the list is the one port named; there is nothing to walk.
std::unique_ptr<LinkConnector> MakeFixedSerialConnector(LinkContext& link, std::int32_t linkMode,
                                                        const SerialTarget& target);

}  // namespace qv
