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
class CHidIO {
  public:
    explicit CHidIO(HidBackend& backend) : backend_(backend) {}
    virtual ~CHidIO() { Close(); }
    CHidIO(const CHidIO&) = delete;
    CHidIO& operator=(const CHidIO&) = delete;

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

// The input report buffer of the receive thread and the device it reads.
class CHidCmd {
  public:
    explicit CHidCmd(HidBackend& backend) : m_HidIO(backend) {}
    virtual ~CHidCmd() = default;

    HidReport m_InputReport{};
    CHidIO m_HidIO;
};

}  // namespace qv
