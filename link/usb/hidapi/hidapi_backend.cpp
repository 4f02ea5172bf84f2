/*
 * Adapts the hidapi C library to the HidBackend interface. Constructing a backend initialises the
 * library, Enumerate copies its device list into plain structs, and Open wraps a path's device in
 * a handle that closes it on destruction. Reports carry the identifier byte in front both ways, so
 * reading shifts the data by one byte while writing passes the buffer on as it is.
 */
#include "link/usb/hidapi/hidapi_backend.h"

#include <hidapi.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>

namespace qv {
namespace {

// Sole owner of a device that is not null; a copy would close it twice.
class HidapiHandle : public HidHandle {
  public:
    explicit HidapiHandle(hid_device* device) : device_(device) {}
    ~HidapiHandle() override { hid_close(device_); }
    HidapiHandle(const HidapiHandle&) = delete;
    HidapiHandle& operator=(const HidapiHandle&) = delete;

    // The time-out is capped because hidapi takes a signed int and waits forever on -1, which
    // 0xFFFFFFFF would otherwise become.
    int ReadReport(std::uint8_t* report, std::size_t size, std::uint32_t timeoutMs) override {
        // Room for the identifier and at least one data byte; with size 0, size - 1 would wrap to
        // a huge length.
        if (size < 2) return -1;
        // hidraw hands over the data of an unnumbered report without its identifier; the
        // identifier 0 is put back in front so every report reads the same way.
        const int n =
            hid_read_timeout(device_, report + 1, size - 1,
                             static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX)));
        if (n < 0) return -1;
        if (n == 0) return 0;
        report[0] = 0;
        // Counts the identifier put in front: 64 data bytes return 65.
        return n + 1;
    }

    int WriteReport(const std::uint8_t* report, std::size_t size, std::uint32_t) override {
        // No time-out is possible: the write completes or fails.
        const int n = hid_write(device_, report, size);
        return n < 0 ? -1 : n;
    }

  private:
    hid_device* device_;
};

void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
}

}  // namespace

HidapiBackend::HidapiBackend() {
    InitLibraryOnce();
}

std::vector<HidDeviceInfo> HidapiBackend::Enumerate(std::uint16_t vendorId,
                                                    std::uint16_t productId) {
    std::vector<HidDeviceInfo> found;
    // Null when nothing matches, which gives an empty result. The paths belong to this list, so
    // they are copied before it is freed.
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        if (d->path == nullptr) continue;
        found.push_back(HidDeviceInfo{d->path, d->vendor_id, d->product_id});
    }
    hid_free_enumeration(list);
    // Ordered as text, so "/dev/hidraw10" comes before "/dev/hidraw2".
    std::sort(found.begin(), found.end(),
              [](const HidDeviceInfo& a, const HidDeviceInfo& b) { return a.path < b.path; });
    return found;
}

std::unique_ptr<HidHandle> HidapiBackend::Open(const std::string& path) {
    hid_device* device = hid_open_path(path.c_str());
    if (device == nullptr) return nullptr;
    return std::make_unique<HidapiHandle>(device);
}

bool HidapiBackend::CanAccess(const std::string& path) {
    return ::access(path.c_str(), R_OK | W_OK) == 0;
}

}  // namespace qv
