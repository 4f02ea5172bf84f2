#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/link_connector.h"
#include "link/link_events.h"
#include "link/usb/hid_backend.h"
#include "link/usb/usb_transport.h"
#include "platform/os/named_lock.h"

namespace qv {

// How long a blocked channel waits before it is tried again, in milliseconds.
inline constexpr std::uint32_t kUsbBlockedPause = 2000;
// Appended to the channel name in the notice shown while another program holds the channel.
inline constexpr const char* kChannelBlocked = " Channel is Blocked!";

// The USB link as the link thread sees it: the exclusive use of the channel, the search for the
// device and the first read of slot 0.
class UsbConnector : public LinkConnector {
  public:
    struct Options {
        // Where the channel's lock file lives; empty for the user's runtime folder.
        std::string lockFolder;
        UsbTransport::Options transport;
    };

    UsbConnector(LinkEvents& events, HidBackend& backend, Options options);
    UsbConnector(LinkEvents& events, HidBackend& backend)
        : UsbConnector(events, backend, Options{}) {}

    std::int32_t TimingMode() const override { return 1; }
    std::string_view TitleSuffix() const override { return "-USB"; }
    void Connect(ConnectorLink& link) override { UsbConnect(link); }
    // Closes the device and lets go of the channel: the link is stopping.
    void Close() override;
    bool TransportAlive() const override { return transport_.Alive(); }

    void UsbConnect(ConnectorLink& link);

    UsbTransport& Transport() { return transport_; }
    const NamedLock& ChannelLock() const { return lock_; }

  private:
    // Takes the channel, telling the user and waiting while another program holds it. False
    // when the link stopped first.
    bool AcquireChannel(ConnectorLink& link);

    UsbTransport transport_;
    NamedLock lock_;
};

// "HID_VID_4084_PID_4357": the identifiers in lower-case hexadecimal without leading zeros.
std::string UsbChannelName(unsigned vendorId, unsigned productId);

// What the user is told when the device is there but this user may not open it.
std::string UsbNoPermissionText(const std::string& path);

}  // namespace qv
