#include "link/usb/usb_connector.h"

#include <cstdio>

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/send_frame.h"
#include "link/usb/hidapi_backend.h"

namespace qv {

std::string UsbChannelName(unsigned vendorId, unsigned productId) {
    char name[64];
    std::snprintf(name, sizeof name, "HID_VID_%x_PID_%x", vendorId, productId);
    return name;
}

UsbConnector::UsbConnector(LinkContext& link, HidBackend& backend, Options options)
    : transport_(link, backend, options.transport),
      lock_(UsbChannelName(kUsbVendorId, kUsbProductId), std::move(options.lockFolder)) {}

void UsbConnector::Close() {
    transport_.UsbClose();
    lock_.Release();
}

bool UsbConnector::AcquireChannel(LinkEngine& engine) {
    while (engine.Running()) {
        if (lock_.TryAcquire()) return true;
        engine.Host().ShowMessage(MB_OK, lock_.Name() + kChannelBlocked, {});
        engine.Pause(kUsbBlockedPause);
    }
    return false;
}

void UsbConnector::UsbConnect(LinkEngine& engine) {
    LinkContext& link = engine.Link();
    link.transport = &transport_;
    // A missing permission does not go away by itself: the user hears of it once per connect,
    // not at every retry.
    bool toldNoPermission = false;
    while (engine.Running()) {
        engine.ReportLinking();
        engine.Pause(link_times::kConnectRetryPause);
        link.state.LinkUp = 0;
        if (!AcquireChannel(engine)) break;

        bool startOver = false;
        while (!startOver && link.state.LinkUp.load() == 0 && engine.Running()) {
            const UsbFindResult found = transport_.UsbFindDevice();
            if (found == UsbFindResult::kNoPermission && !toldNoPermission) {
                toldNoPermission = true;
                engine.Host().ShowMessage(MB_OK, UsbNoPermissionText(transport_.DeniedPath()), {});
            }
            if (found == UsbFindResult::kFound) {
                transport_.StartReadThread();
                // The mark may be left from an earlier connection; only a fresh answer counts.
                link.table[kSlotIdentity].received = 0;
                const std::uint8_t slotZero[] = {0x00, 0x00};
                link.state.AwaitingReply = 1;
                SendFrame(link, kCmdReadParams, slotZero);
                if (transport_.Alive()) engine.WaitForReply(link_times::kProbeWait);
                link.state.AwaitingReply = 0;
                if (link.table[kSlotIdentity].IsReceived()) {
                    engine.ReportLinked();
                    link.state.LinkUp = 1;
                } else {
                    engine.ReportLinking();
                    startOver = true;
                    continue;
                }
            }
            engine.Pause(link_times::kConnectRetryPause);
        }
        if (!startOver) break;
    }
    // A link stopped meanwhile may have taken the channel again after Close let it go.
    if (!engine.Running()) lock_.Release();
}

std::string UsbNoPermissionText(const std::string& path) {
    return "The USB processor is connected, but this user may not open it (" + path +
           ").\n\nInstall the udev rule that ships with the program, "
           "packaging/udev/69-qv418n.rules:\n"
           "1. copy it to /etc/udev/rules.d/\n"
           "2. run: sudo udevadm control --reload && sudo udevadm trigger\n"
           "3. unplug the processor and plug it in again.";
}

std::unique_ptr<LinkConnector> MakeUsbConnector(LinkContext& link) {
    // One HID library for the whole process, like the device object it stands for.
    static HidapiBackend backend;
    return std::make_unique<UsbConnector>(link, backend);
}

}  // namespace qv
