/*
 * Keeps two handles on one device path and lends them to readers and writers as shared pointers.
 * lock_ guards the pointers and is not held during a read or write, so a read waiting out its
 * time-out delays neither a write nor a Close. Both handles are set together and cleared together,
 * so IsOpen needs to test just one.
 */
#include "link/usb/hid_device.h"

namespace qv {

bool HidDevice::Open(const std::string& path) {
    Close();
    std::shared_ptr<HidHandle> reader = backend_.Open(path);
    std::shared_ptr<HidHandle> writer = reader ? backend_.Open(path) : nullptr;
    // The members are still untouched here, so a failed open leaves the object as Close left it.
    if (!writer) return false;  // a reader opened alone closes again here
    std::lock_guard guard(lock_);
    readHandle_ = std::move(reader);
    writeHandle_ = std::move(writer);
    return true;
}

void HidDevice::Close() {
    std::shared_ptr<HidHandle> reader, writer;
    {
        std::lock_guard guard(lock_);
        reader.swap(readHandle_);
        writer.swap(writeHandle_);
    }
    // Closed here, outside the lock, unless a read or write still holds them.
}

bool HidDevice::IsOpen() const {
    std::lock_guard guard(lock_);
    return readHandle_ != nullptr;
}

namespace {

// Sorts a handle's return value: -1 gives kFailed, 0 gives kTimedOut, 65 gives kDone with count
// 65. Otherwise count is left alone, which is why callers zero it first.
HidIoResult Outcome(int n, int& count) {
    if (n < 0) return HidIoResult::kFailed;
    if (n == 0) return HidIoResult::kTimedOut;
    count = n;
    return HidIoResult::kDone;
}

}  // namespace

HidIoResult HidDevice::ReadReport(std::uint8_t* report, int& count, std::uint32_t timeoutMs) {
    count = 0;
    std::shared_ptr<HidHandle> handle;
    {
        std::lock_guard guard(lock_);
        handle = readHandle_;
    }
    if (!handle) return HidIoResult::kFailed;
    return Outcome(handle->ReadReport(report, kHidReportSize, timeoutMs), count);
}

HidIoResult HidDevice::WriteReport(const std::uint8_t* report, int& count,
                                   std::uint32_t timeoutMs) {
    count = 0;
    std::shared_ptr<HidHandle> handle;
    {
        std::lock_guard guard(lock_);
        handle = writeHandle_;
    }
    if (!handle) return HidIoResult::kFailed;
    // Zero is caught before Outcome, which would call it kTimedOut.
    const int n = handle->WriteReport(report, kHidReportSize, timeoutMs);
    // A write that moved nothing did not happen.
    return n <= 0 ? HidIoResult::kFailed : Outcome(n, count);
}

}  // namespace qv
