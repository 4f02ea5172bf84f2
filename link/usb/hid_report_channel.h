#pragma once

#include "link/usb/hid_backend.h"
#include "link/usb/hid_device.h"

namespace qv {

// The receive side of the USB link: the device and the buffer its input reports are read into.
class HidReportChannel {
  public:
    explicit HidReportChannel(HidBackend& backend) : device_(backend) {}
    virtual ~HidReportChannel() = default;
    HidReportChannel(const HidReportChannel&) = delete;
    HidReportChannel& operator=(const HidReportChannel&) = delete;

    HidDevice& Device() { return device_; }
    // Written by the receive thread only.
    HidReport& InputReport() { return inputReport_; }

  private:
    HidReport inputReport_{};
    HidDevice device_;
};

}  // namespace qv
