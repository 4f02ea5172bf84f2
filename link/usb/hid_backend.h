#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// One HID report as the program handles it: the report identifier (always 0 for the processor) in
// byte 0, then 64 data bytes.
inline constexpr std::size_t kHidReportSize = 65;
using HidReport = std::array<std::uint8_t, kHidReportSize>;

struct HidDeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// An open HID device. Destroying it closes it.
class HidHandle {
  public:
    virtual ~HidHandle() = default;

    // Waits up to `timeoutMs` for one input report and stores it with the report identifier in
    // byte 0. Returns the bytes stored (identifier included), 0 when nothing arrived in time, -1
    // when the device failed (unplugged, closed).
    virtual int ReadReport(std::uint8_t* report, std::size_t size, std::uint32_t timeoutMs) = 0;
    // Sends one output report (identifier in byte 0). Returns the bytes written, -1 on failure
    // or when the write did not complete within `timeoutMs`.
    virtual int WriteReport(const std::uint8_t* report, std::size_t size,
                            std::uint32_t timeoutMs) = 0;
};

// The HID library as the USB transport sees it: the real one on the system's hidraw devices, or a
// fake one in tests.
class HidBackend {
  public:
    virtual ~HidBackend() = default;

    // The present devices with these identifiers, in a stable order.
    virtual std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId,
                                                 std::uint16_t productId) = 0;
    // Opens the device for reading and writing; null when it cannot be opened.
    virtual std::unique_ptr<HidHandle> Open(const std::string& path) = 0;
    // True when this user may read and write the device's node. The library reports no reason
    // when an open fails, so a missing permission is asked about separately.
    virtual bool CanAccess(const std::string& path) = 0;
};

}  // namespace qv
