/*
 * Builds a frame, runs the reply watchdog, then writes, even when the watchdog reported the link
 * down.
 */
#include "link/send_frame.h"

#include "link/frame.h"

namespace qv {
namespace {

void RunReplyWatchdog(LinkContext& link, Transport* transport) {
    LinkState& s = link.state;
    // Unsigned subtraction survives a wrapped tick: 5 - 0xFFFFFFFB gives 10.
    const std::uint32_t silent = link.Now() - s.LastRxTick.load();
    if (silent < s.ReplyTimeout.load()) return;
    if (transport != nullptr) transport->OnReplyTimeout();
    const std::uint8_t taken = s.MissCount.fetch_add(1);
    // `taken` is the count before this miss: with a limit of 3, the fourth miss reports.
    if (taken >= s.MissLimit.load()) {
        s.MissCount = 0;
        if (link.events != nullptr) link.events->LinkUpChanged(false);
    }
}

}  // namespace

bool SendFrame(LinkContext& link, std::uint8_t cmd, std::span<const std::uint8_t> payload) {
    const std::vector<std::uint8_t> frame = BuildFrame(cmd, payload);
    Transport* transport = link.transport.load();
    RunReplyWatchdog(link, transport);
    return transport != nullptr && transport->Write(frame);
}

}  // namespace qv
