#pragma once

#include <memory>
#include <string>

#include "link/link_connector.h"
#include "link/link_events.h"
#include "sim/virtual_processor.h"
#include "tools/soak/soak_options.h"

namespace qv::soak {

// The virtual processor's side of the line and the link the engine builds to it, both from the
// link factory and the processor's own faces.
class SoakFace {
  public:
    static std::unique_ptr<SoakFace> Make(Face face, VirtualProcessor& sim);
    virtual ~SoakFace() = default;

    // Opens the processor's side; false with `error` set when the system refuses.
    virtual bool Start(std::string& error) = 0;
    // The engine's connector for this face, reporting to `events`.
    virtual std::unique_ptr<LinkConnector> MakeConnector(LinkEvents& events) = 0;
    // Looked at often while the soak runs: a face whose line vanished with a disconnect (the
    // pseudo-terminal) offers a new one, as a replugged adapter would.
    virtual void Tend() {}
    virtual void Stop() = 0;
};

}  // namespace qv::soak
