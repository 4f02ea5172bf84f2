#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

class Transport;

// How one transport's connect loop reads slot 0 to learn whether the processor answers there.
struct IdentityProbe {
    // How long to wait for the reply, in milliseconds.
    std::uint32_t waitMs = 500;
    // USB and serial ports wait only while their receive side runs: a dead one answers nobody.
    bool waitOnlyWhileAlive = false;
    // The network counts an answer only when a reply ended the wait.
    bool answerNeedsReply = false;
    // A serial port that vanished during the wait has failed, whatever arrived before.
    bool lostTransportFails = false;
};

enum class ProbeOutcome {
    kAnswered,       // slot 0 arrived: "Linked" has been reported and the link is up
    kSilent,         // no answer in time
    kTransportLost,  // the transport went away during the wait
};

// What a connector tells the link engine, and hears from it.
enum class LinkReport {
    kLinking,  // the status "Linking" for the main window
    kDown,     // no link (yet): the connect loop starts over
};

// What a connect loop may ask of the link engine: whether the link still runs, a pause, the
// identity probe (a wait for the processor's reply), and its reports. Connectors get this, never
// the engine itself.
class ConnectorLink {
  public:
    virtual ~ConnectorLink() = default;

    virtual bool Running() const = 0;
    // Sleeps the engine's (scaled) time; false at once when the link is stopping.
    virtual bool Pause(std::uint32_t ms) = 0;

    // Frames go through this transport from now on.
    virtual void UseTransport(Transport& transport) = 0;
    // Reads slot 0 through the current transport, under the transport's own rules: clears slot 0's
    // mark first (only a fresh answer counts), opens the wait for the reply before the request
    // goes out, and on an answer reports "Linked" and takes the link up.
    virtual ProbeOutcome ProbeIdentity(const IdentityProbe& rules) = 0;

    virtual void Report(LinkReport report) = 0;
    // More than one WiFi module answered the discovery.
    virtual void ReportModulesFound(std::size_t count) = 0;
    // A message box for the user (the connect loop waits for it): the channel is blocked, the
    // device may not be opened.
    virtual void ShowNotice(std::string_view text) = 0;
    // A notice that holds nothing up: the loop goes on at once.
    virtual void ShowAdvice(std::string_view text) = 0;
};

}  // namespace qv
