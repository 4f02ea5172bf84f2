// The link engine's side of the layers under it: what the transports report (LinkEvents) and what
// the connect loops may ask (ConnectorLink), with the one identity probe they all use.
#include "link/frame.h"
#include "link/link_engine.h"
#include "link/parser.h"

namespace qv {
namespace {

// Told to the main window when more than one WiFi module has answered (it takes no action).
constexpr std::uintptr_t kNotifyModulesFound = 10;

}  // namespace

void LinkEngine::Received(const std::uint8_t* data, std::size_t n) {
    ParseReceived(link_, data, n);
}

void LinkEngine::PortClosed() {
    SetLinkUp(false);
    // A link thread waiting for a reply from this port would otherwise wait out its time.
    link_.state.Replies.Interrupt();
}

void LinkEngine::UseTransport(Transport& transport) {
    link_.transport = &transport;
}

ProbeOutcome LinkEngine::ProbeIdentity(const IdentityProbe& rules) {
    Slot& identity = link_.table[kSlotIdentity];
    // The mark may be left from an earlier connection or handshake; only a fresh answer counts.
    identity.received = 0;
    bool replied = false;
    {
        ReplyWait wait(link_.state.Replies);
        SendReadRequest(kSlotIdentity);
        if (!rules.waitOnlyWhileAlive || TransportAlive()) {
            replied = wait.For(std::chrono::milliseconds(Scaled(rules.waitMs)));
        }
    }
    if (rules.lostTransportFails && !TransportAlive()) return ProbeOutcome::kTransportLost;
    if (!identity.IsReceived() || (rules.answerNeedsReply && !replied)) {
        return ProbeOutcome::kSilent;
    }
    ReportLinked();
    SetLinkUp(true);
    return ProbeOutcome::kAnswered;
}

void LinkEngine::Report(LinkReport report) {
    switch (report) {
        case LinkReport::kLinking:
            ReportLinking(1);
            break;
        case LinkReport::kDown:
            SetLinkUp(false);
            break;
    }
}

void LinkEngine::ReportModulesFound(std::size_t count) {
    if (Running()) {
        Host().SendMessage(WM_LINK_NOTIFY, kNotifyModulesFound, static_cast<std::intptr_t>(count));
    }
}

void LinkEngine::ShowNotice(std::string_view text) {
    Host().ShowMessage(MB_OK, text, {});
}

void LinkEngine::ShowAdvice(std::string_view text) {
    Host().ShowAdvice(text);
}

}  // namespace qv
