#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/link_connector.h"
#include "link/transport.h"

namespace qv {

// The connect loop of a transport with a known peer (the built-in virtual processor, a TCP
// address): open it, read slot 0, and count the link as up when the value arrives; otherwise
// report "Linking" and try again.
class ProbeConnector : public LinkConnector {
  public:
    struct Params {
        std::int32_t timingMode;
        std::string titleSuffix;
        IdentityProbe probe;  // waits whatever the transport's state, as long as given
    };

    // A transport of its own.
    ProbeConnector(std::unique_ptr<Transport> transport, Params params)
        : owned_(std::move(transport)), transport_(*owned_), params_(std::move(params)) {}
    // A transport the caller keeps; it must outlive the connector.
    ProbeConnector(Transport& transport, Params params)
        : transport_(transport), params_(std::move(params)) {}

    std::int32_t TimingMode() const override { return params_.timingMode; }
    std::string_view TitleSuffix() const override { return params_.titleSuffix; }
    void Connect(ConnectorLink& link) override;
    void Close() override { transport_.Close(); }
    bool TransportAlive() const override { return transport_.Alive(); }

    Transport& Wire() { return transport_; }

  private:
    std::unique_ptr<Transport> owned_;
    Transport& transport_;
    Params params_;
};

}  // namespace qv
