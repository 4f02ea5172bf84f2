#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "link/link_events.h"
#include "link/transport.h"
#include "link/usb/hid_backend.h"
#include "link/usb/hid_device.h"
#include "link/usb/hid_report_channel.h"
#include "link/usb/usb_message.h"

namespace qv {

// The processor as a USB HID device.
inline constexpr std::uint16_t kUsbVendorId = 0x4084;
inline constexpr std::uint16_t kUsbProductId = 0x4357;
// How long one report read or write may take, in milliseconds.
inline constexpr std::uint32_t kUsbReadWait = 500;
inline constexpr std::uint32_t kUsbWriteWait = 100;

enum class UsbFindResult { kNotFound, kFound, kNoPermission };

// The USB link: frames go out wrapped into reports; the receive thread reads reports, puts the
// messages back together and hands each frame to the link engine. Every send reports the link up
// or down by its success, and the end of the receive thread reports it down. The link counts as
// alive while the receive thread runs.
class UsbTransport : public Transport {
  public:
    struct Options {
        std::uint32_t readWait = kUsbReadWait;
        std::uint32_t writeWait = kUsbWriteWait;
    };

    UsbTransport(LinkEvents& events, HidBackend& backend, Options options);
    UsbTransport(LinkEvents& events, HidBackend& backend)
        : UsbTransport(events, backend, Options{}) {}
    ~UsbTransport() override;
    UsbTransport(const UsbTransport&) = delete;
    UsbTransport& operator=(const UsbTransport&) = delete;

    // Finds and opens the device and starts the receive thread.
    bool Open() override { return UsbFindDevice() == UsbFindResult::kFound && StartReadThread(); }
    void Close() override { UsbClose(); }
    bool Write(std::span<const std::uint8_t> frame) override { return UsbSendMessage(frame); }
    bool Alive() const override { return readThreadRunning_.load(); }

    // Ends the receive thread and closes the handles of an earlier find, then opens the first
    // listed device that this user may open. kNoPermission when a device is there but none of
    // them may be opened (DeniedPath names it).
    UsbFindResult UsbFindDevice();
    std::string DeniedPath() const;

    // One report in or out. A read that times out is not a failure: the device had nothing to say.
    HidIoResult UsbReadReport(std::uint8_t* buffer, int& count);
    HidIoResult UsbWriteReport(const std::uint8_t* report65, int& count);
    // Wraps and writes one frame; the link is up exactly when every report went out. A failed
    // report abandons the rest of the message.
    bool UsbSendMessage(std::span<const std::uint8_t> frame);

    // Starts the receive thread unless it runs; false when no device is open.
    bool StartReadThread();
    // Ends the receive thread and closes both handles.
    void UsbClose();

  private:
    void UsbReadThread();
    void StopReadThreadLocked();

    LinkEvents& events_;
    HidBackend& backend_;
    Options options_;

    // Find, start and close, from the link thread and the user interface.
    mutable std::mutex lifecycle_;
    HidReportChannel hid_;
    UsbAssembler assembler_;  // receive thread only
    std::thread reader_;
    std::atomic<bool> readThreadRunning_{false};
    std::atomic<bool> stopReading_{false};
    std::string deniedPath_;  // guarded by lifecycle_
};

}  // namespace qv
