#pragma once

#include "link/usb/hid_backend.h"

namespace qv {

// The HID library on the system's hidraw devices.
//
// Writes have no time-out here: the library offers none, so a write waits as long as the kernel
// lets it and only its failure counts as failure. Reads wait at most the time asked for.
class HidapiBackend : public HidBackend {
  public:
    HidapiBackend();

    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidHandle> Open(const std::string& path) override;
    bool CanAccess(const std::string& path) override;
};

}  // namespace qv
