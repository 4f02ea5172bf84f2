#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/usb/hid_backend.h"

namespace qv {

// A HID device that exists only in memory, at report level. The program's side reaches it through
// FakeHidBackend; the device's side (a test or the simulator's adapter) takes the output reports
// and queues input reports. Handles opened before an unplug or a dropped connection stay dead,
// as the nodes of a real device do.
class FakeHidDevice {
  public:
    using OutputSink = std::function<void(const HidReport& report)>;

    FakeHidDevice(std::string path, std::uint16_t vendorId, std::uint16_t productId);

    const HidDeviceInfo& Info() const { return info_; }

    // --- The device's side ---
    // Called for every report written, on the writing thread. Without a sink reports are only
    // logged.
    void SetOutputSink(OutputSink sink);
    void PushInput(const HidReport& report);

    // --- Test switches ---
    // Pulls the device: it is no longer listed and every open handle fails.
    void Unplug();
    void Replug();
    // The device stays listed, but its open handles fail (a reset).
    void DropConnection();
    // A node the user may not open.
    void SetAccessible(bool accessible);
    // Writes wait out their time-out and fail.
    void SetWriteStalled(bool stalled);

    // --- Observations ---
    bool Present() const;
    bool Accessible() const;
    int OpenHandles() const;
    int WriteAttempts() const;
    int FailedWrites() const;
    std::vector<HidReport> Written() const;

  private:
    friend class FakeHidHandle;
    friend class FakeHidBackend;

    // The generation a handle was opened in; a handle of an older one is dead.
    bool OpenHandle(std::uint64_t& generation);
    void CloseHandle();
    int Read(std::uint64_t generation, std::uint8_t* report, std::size_t size,
             std::uint32_t timeoutMs);
    int Write(std::uint64_t generation, const std::uint8_t* report, std::size_t size,
              std::uint32_t timeoutMs);
    void InvalidateLocked();

    const HidDeviceInfo info_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<HidReport> input_;
    std::uint64_t generation_ = 0;
    bool present_ = true;
    bool accessible_ = true;
    bool writeStalled_ = false;
    int openHandles_ = 0;
    int writeAttempts_ = 0;
    int failedWrites_ = 0;
    std::vector<HidReport> written_;

    std::mutex sinkLock_;  // held while the sink runs, so a new sink never races an old one
    OutputSink sink_;
};

// The HID library for tests: lists and opens the fake devices added to it (a vendor or product
// identifier of 0 lists them all, as the library does).
class FakeHidBackend : public HidBackend {
  public:
    std::shared_ptr<FakeHidDevice> AddDevice(std::string path, std::uint16_t vendorId,
                                             std::uint16_t productId);

    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidHandle> Open(const std::string& path) override;
    bool CanAccess(const std::string& path) override;

    int EnumerateCalls() const;

  private:
    std::shared_ptr<FakeHidDevice> Find(const std::string& path) const;

    mutable std::mutex lock_;
    std::vector<std::shared_ptr<FakeHidDevice>> devices_;
    int enumerateCalls_ = 0;
};

}  // namespace qv
