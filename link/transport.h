#pragma once

#include <cstdint>
#include <span>

namespace qv {

// One way of reaching the processor (USB HID, serial or Bluetooth serial, TCP). Each transport has
// its own receive thread; it hands the bytes it gets, and what it learns about the link, to the
// link engine's LinkEvents and writes no link state itself.
class Transport {
  public:
    virtual ~Transport() = default;

    virtual bool Open() = 0;
    virtual void Close() = 0;

    // Sends one complete frame (the transport adds its own wrapping). Returns false when the bytes
    // could not be handed over; what a failure means for the link is the transport's business
    // (USB reports the link down, TCP closes its socket, a closed serial port drops the frame).
    virtual bool Write(std::span<const std::uint8_t> frame) = 0;

    // True while the transport can carry frames; waits for replies only wait while it is.
    virtual bool Alive() const = 0;

    // Called before a send when no frame has been accepted for the reply time-out. The network
    // transport reconnects and probes here; the others have nothing to do.
    virtual void OnReplyTimeout() {}
};

}  // namespace qv
