#pragma once

#include <cstddef>
#include <cstdint>

#include "link/reply_gate.h"

namespace qv {

// What the layers under the link engine tell it: a transport hands over the bytes it received,
// says when it found the link up or down and when its port closed, and the send path's reply
// watchdog says when too many replies were missed. None of them writes the link state; the
// engine, the one implementation in the program, decides what each event means.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;

    // False once the link is stopping: whatever a transport waits for, it gives up.
    virtual bool LinkRunning() const = 0;
    // Bytes as they arrived, in order, on the transport's receive thread.
    virtual void Received(const std::uint8_t* data, std::size_t n) = 0;
    // The link was found up (a write went out) or down (a write failed, the receive side ended,
    // the watchdog counted one miss too many). In force when the call returns, so the link thread
    // sees it at its very next check.
    virtual void LinkUpChanged(bool up) = 0;
    // The port closed while the link thread may wait for its reply: the link is down and that
    // wait ends now.
    virtual void PortClosed() = 0;
    // A wait for the reply to a request the transport sends by itself (the network's recovery
    // probes), opened before that request goes out.
    virtual ReplyWait OpenReplyWait() = 0;
};

}  // namespace qv
