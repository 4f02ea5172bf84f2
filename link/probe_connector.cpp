#include "link/probe_connector.h"

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/send_frame.h"

namespace qv {

void ProbeConnector::Connect(LinkEngine& engine) {
    LinkContext& link = engine.Link();
    engine.ReportLinking();
    transport_.Close();
    engine.Pause(link_times::kConnectRetryPause);
    link.state.LinkUp = 0;
    while (link.state.LinkUp.load() == 0 && engine.Running()) {
        if (transport_.Open()) {
            link.transport = &transport_;
            link.table[kSlotIdentity].received = 0;
            const std::uint8_t slotZero[] = {0x00, 0x00};
            link.state.AwaitingReply = 1;
            SendFrame(link, kCmdReadParams, slotZero);
            engine.WaitForReply(params_.probeWait);
            link.state.AwaitingReply = 0;
            if (link.table[kSlotIdentity].IsReceived()) {
                engine.ReportLinked();
                link.state.LinkUp = 1;
                return;
            }
        }
        engine.ReportLinking();
        engine.Pause(link_times::kConnectRetryPause);
    }
}

}  // namespace qv
