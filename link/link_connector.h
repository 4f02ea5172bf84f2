#pragma once

#include <cstdint>
#include <string_view>

#include "link/connector_requests.h"

namespace qv {

// One way of reaching the processor, as the link thread sees it: the link type (for its waits and
// the title), the connect loop and the close.
class LinkConnector {
  public:
    virtual ~LinkConnector() = default;

    // 1 USB, 2 network, 3 Bluetooth, other values serial COM: selects the per-type waits.
    virtual std::int32_t TimingMode() const = 0;
    // Appended to the program's name in the window title, e.g. "-USB".
    virtual std::string_view TitleSuffix() const = 0;

    // Returns when the processor has answered a read of slot 0 (the link is then up) or when the
    // link is stopping.
    virtual void Connect(ConnectorLink& link) = 0;
    // Closes the transport; safe to call from another thread while Connect runs.
    virtual void Close() = 0;
    // True while the transport can carry frames.
    virtual bool TransportAlive() const = 0;
    // A text line of the WiFi module that arrived inside a frame (reply 87), on the receive
    // thread. Only the network link has a use for it.
    virtual void ModuleText(std::string_view /*text*/) {}
};

}  // namespace qv
