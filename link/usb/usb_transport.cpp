#include "link/usb/usb_transport.h"

#include <algorithm>
#include <cstring>

namespace qv {

UsbTransport::UsbTransport(LinkEvents& events, HidBackend& backend, Options options)
    : events_(events), backend_(backend), options_(options), hid_(backend) {}

UsbTransport::~UsbTransport() {
    UsbClose();
}

UsbFindResult UsbTransport::UsbFindDevice() {
    std::lock_guard guard(lifecycle_);
    // Handles of an earlier find are closed, not overwritten: every reconnection would leak two.
    StopReadThreadLocked();
    hid_.Device().Close();
    deniedPath_.clear();
    if (!events_.LinkRunning()) return UsbFindResult::kNotFound;
    bool denied = false;
    for (const HidDeviceInfo& info : backend_.Enumerate(kUsbVendorId, kUsbProductId)) {
        if (info.vendorId != kUsbVendorId || info.productId != kUsbProductId) continue;
        if (!backend_.CanAccess(info.path)) {
            if (!denied) deniedPath_ = info.path;
            denied = true;
            continue;
        }
        // A device that is listed but cannot be opened is passed over, not taken with invalid
        // handles.
        if (hid_.Device().Open(info.path)) return UsbFindResult::kFound;
    }
    return denied ? UsbFindResult::kNoPermission : UsbFindResult::kNotFound;
}

std::string UsbTransport::DeniedPath() const {
    std::lock_guard guard(lifecycle_);
    return deniedPath_;
}

HidIoResult UsbTransport::UsbReadReport(std::uint8_t* buffer, int& count) {
    return hid_.Device().ReadReport(buffer, count, options_.readWait);
}

HidIoResult UsbTransport::UsbWriteReport(const std::uint8_t* report65, int& count) {
    return hid_.Device().WriteReport(report65, count, options_.writeWait);
}

bool UsbTransport::UsbSendMessage(std::span<const std::uint8_t> frame) {
    const std::vector<std::uint8_t> message = UsbBuildMessage(frame);
    bool ok = true;
    for (std::size_t sent = 0; sent < message.size() && ok;) {
        const HidReport report = UsbPieceReport(message, sent);
        int count = 0;
        ok = UsbWriteReport(report.data(), count) == HidIoResult::kDone && count > 1;
        sent += static_cast<std::size_t>(count > 1 ? count - 1 : 0);
    }
    events_.LinkUpChanged(ok);
    return ok;
}

bool UsbTransport::StartReadThread() {
    std::lock_guard guard(lifecycle_);
    if (readThreadRunning_.load()) return true;
    if (!hid_.Device().IsOpen()) return false;
    if (reader_.joinable()) reader_.join();  // a thread that ended by itself
    stopReading_ = false;
    assembler_.Reset();
    // Raised before the thread starts, so the link counts as alive from this moment on.
    readThreadRunning_ = true;
    reader_ = std::thread(&UsbTransport::UsbReadThread, this);
    return true;
}

void UsbTransport::UsbReadThread() {
    const auto deliver = [this](const std::uint8_t* frame, std::size_t n) {
        events_.Received(frame, n);
    };
    std::uint8_t* const report = hid_.InputReport().data();
    while (events_.LinkRunning() && !stopReading_.load()) {
        int count = 0;
        const HidIoResult r = UsbReadReport(report, count);
        // The device is quiet: keep waiting (and look at the stop flags again).
        if (r == HidIoResult::kTimedOut) continue;
        if (r == HidIoResult::kFailed) break;
        const int got = std::min(count, static_cast<int>(kHidReportSize)) - 1;  // no identifier
        if (got > 0) assembler_.Feed(report + 1, static_cast<std::size_t>(got), deliver);
    }
    events_.LinkUpChanged(false);
    readThreadRunning_ = false;
}

void UsbTransport::StopReadThreadLocked() {
    stopReading_ = true;
    // The thread looks at the flag after each read, so this waits at most one read time-out.
    if (reader_.joinable()) reader_.join();
    readThreadRunning_ = false;
}

void UsbTransport::UsbClose() {
    std::lock_guard guard(lifecycle_);
    StopReadThreadLocked();
    hid_.Device().Close();
}

}  // namespace qv
