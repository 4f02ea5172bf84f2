#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "link/usb/usb_message.h"
#include "sim/reply_schedule.h"
#include "sim/usb/fake_hid_backend.h"
#include "sim/virtual_processor.h"

namespace qv {

// Puts the virtual processor behind a fake HID device, at report level: the program's output
// reports are put back together into frames for the processor, and each reply goes back as the
// processor sends it, a header report followed by continuation reports. Replies keep the latency
// fault; when the disconnect fault strikes, the device drops its open handles (it stays listed,
// so the program finds it again).
class UsbReportAdapter {
  public:
    UsbReportAdapter(VirtualProcessor& sim, std::shared_ptr<FakeHidDevice> device);
    ~UsbReportAdapter();
    UsbReportAdapter(const UsbReportAdapter&) = delete;
    UsbReportAdapter& operator=(const UsbReportAdapter&) = delete;

    // Starts answering; Stop ends it and joins the adapter's thread.
    void Start();
    void Stop();

    // Pulling the cable loses the replies on their way; plugging it in again starts a new
    // connection of the processor.
    void Unplug();
    void Replug();

  private:
    void Run();
    void OnOutput(const HidReport& report);
    void Reconnect();

    ReplyWire wire_;
    std::shared_ptr<FakeHidDevice> device_;
    UsbAssembler assembler_;  // adapter thread only

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<HidReport> inbound_;  // reports written by the program, not yet taken in
    bool stop_ = true;
    std::thread worker_;
};

}  // namespace qv
