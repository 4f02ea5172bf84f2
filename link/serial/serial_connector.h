#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_connector.h"
#include "link/link_events.h"
#include "link/link_type_waits.h"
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
        std::int32_t baudRate = 128000;
    };

    SerialConnector(LinkEvents& events, Options options);
    ~SerialConnector() override;

    std::int32_t TimingMode() const override;
    std::string_view TitleSuffix() const override;
    // Walks the port list until the processor answers or the link stops.
    void Connect(ConnectorLink& link) override { SerialConnect(link); }
    void Close() override { port_.SerialClose(); }
    bool TransportAlive() const override { return port_.Alive(); }

    void SerialConnect(ConnectorLink& link);
    // Rebuilds the port list from the lister, each device once.
    void RefreshPortList();

    SerialPort& Port() { return port_; }

    // A list of the one port a user named: there is nothing to walk.
    static PortLister OnePort(std::string path);

  private:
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

}  // namespace qv
