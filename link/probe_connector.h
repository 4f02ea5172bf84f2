#pragma once

#include <cstdint>
#include <string>

#include "link/link_connector.h"
#include "link/transport.h"

namespace qv {

// The connect loop of a transport with a known peer: open it, read slot 0, and count the link as
// up when the value arrives; otherwise report "Linking" and try again.
class ProbeConnector : public LinkConnector {
  public:
    struct Params {
        std::int32_t timingMode;
        std::string titleSuffix;
        std::uint32_t probeWait;  // ms to wait for the answer to the read of slot 0
    };

    ProbeConnector(Transport& transport, Params params)
        : transport_(transport), params_(std::move(params)) {}

    std::int32_t TimingMode() const override { return params_.timingMode; }
    std::string_view TitleSuffix() const override { return params_.titleSuffix; }
    void Connect(LinkEngine& engine) override;
    void Close() override { transport_.Close(); }
    bool TransportAlive() const override { return transport_.Alive(); }

  private:
    Transport& transport_;
    Params params_;
};

}  // namespace qv
