/*
 * Closes the transport, then repeats open and probe, with a pause between rounds, until the peer
 * answers or the link stops.
 */
#include "link/probe_connector.h"

#include "link/link_times.h"

namespace qv {

void ProbeConnector::Connect(ConnectorLink& link) {
    link.Report(LinkReport::kLinking);
    transport_.Close();
    link.Pause(link_times::kConnectRetryPause);
    link.Report(LinkReport::kDown);
    while (link.Running()) {
        if (transport_.Open()) {
            link.UseTransport(transport_);
            if (link.ProbeIdentity(params_.probe) == ProbeOutcome::kAnswered) return;
        }
        // A failed open and an unanswered probe both end here.
        link.Report(LinkReport::kLinking);
        link.Pause(link_times::kConnectRetryPause);
    }
}

}  // namespace qv
