#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "link/usb/hid_backend.h"

namespace qv {

enum class HidIoResult { kDone, kTimedOut, kFailed };

// The processor's device opened twice, once for reading and once for writing, so the receive
// thread and the link thread each use a handle of their own. Safe to close from any thread: a read
// or write in progress keeps its handle until it returns.
class HidDevice {
  public:
    explicit HidDevice(HidBackend& backend) : backend_(backend) {}
    virtual ~HidDevice() { Close(); }
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    // Closes what is open, then opens the path for reading and for writing; false (nothing open)
    // when either open fails.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    // One report in or out, with `count` the bytes moved.
    HidIoResult ReadReport(std::uint8_t* report, int& count, std::uint32_t timeoutMs);
    HidIoResult WriteReport(const std::uint8_t* report, int& count, std::uint32_t timeoutMs);

  private:
    HidBackend& backend_;
    mutable std::mutex lock_;
    std::shared_ptr<HidHandle> readHandle_;
    std::shared_ptr<HidHandle> writeHandle_;
};

}  // namespace qv
