#include "link/usb/usb_connector.h"

#include <cstdio>

#include "link/link_times.h"

namespace qv {
namespace {

// The processor answers a read of slot 0 within this, as long as the read thread runs.
constexpr IdentityProbe kUsbProbe{.waitMs = link_times::kProbeWait, .waitOnlyWhileAlive = true};

}  // namespace

std::string UsbChannelName(unsigned vendorId, unsigned productId) {
    char name[64];
    std::snprintf(name, sizeof name, "HID_VID_%x_PID_%x", vendorId, productId);
    return name;
}

UsbConnector::UsbConnector(LinkEvents& events, HidBackend& backend, Options options)
    : transport_(events, backend, options.transport),
      lock_(UsbChannelName(kUsbVendorId, kUsbProductId), std::move(options.lockFolder)) {}

void UsbConnector::Close() {
    transport_.UsbClose();
    lock_.Release();
}

bool UsbConnector::AcquireChannel(ConnectorLink& link) {
    while (link.Running()) {
        if (lock_.TryAcquire()) return true;
        link.ShowNotice(lock_.Name() + kChannelBlocked);
        link.Pause(kUsbBlockedPause);
    }
    return false;
}

void UsbConnector::UsbConnect(ConnectorLink& link) {
    link.UseTransport(transport_);
    // A missing permission does not go away by itself: the user hears of it once per connect,
    // not at every retry.
    bool toldNoPermission = false;
    while (link.Running()) {
        link.Report(LinkReport::kLinking);
        link.Pause(link_times::kConnectRetryPause);
        link.Report(LinkReport::kDown);
        if (!AcquireChannel(link)) break;

        // A probe nobody answered starts over from the channel lock.
        bool linked = false;
        bool startOver = false;
        while (!linked && !startOver && link.Running()) {
            const UsbFindResult found = transport_.UsbFindDevice();
            if (found == UsbFindResult::kNoPermission && !toldNoPermission) {
                toldNoPermission = true;
                link.ShowNotice(UsbNoPermissionText(transport_.DeniedPath()));
            }
            if (found == UsbFindResult::kFound) {
                transport_.StartReadThread();
                if (link.ProbeIdentity(kUsbProbe) != ProbeOutcome::kAnswered) {
                    link.Report(LinkReport::kLinking);
                    startOver = true;
                    continue;
                }
                linked = true;
            }
            link.Pause(link_times::kConnectRetryPause);
        }
        if (!startOver) break;
    }
    // A link stopped meanwhile may have taken the channel again after Close let it go.
    if (!link.Running()) lock_.Release();
}

std::string UsbNoPermissionText(const std::string& path) {
    return "The USB processor is connected, but this user may not open it (" + path +
           ").\n\nInstall the udev rule that ships with the program, "
           "packaging/udev/69-qv418n.rules:\n"
           "1. copy it to /etc/udev/rules.d/\n"
           "2. run: sudo udevadm control --reload && sudo udevadm trigger\n"
           "3. unplug the processor and plug it in again.";
}

}  // namespace qv
