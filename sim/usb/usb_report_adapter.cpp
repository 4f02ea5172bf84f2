/*
 * Joins a fake HID device to the virtual processor. The output sink queues the program's reports
 * on the writing thread; the worker takes the queue, assembles frames, feeds them to the wire, and
 * pushes due replies back as input reports. The queue, the stop flag and, while the worker runs,
 * the wire and assembler are guarded by lock_.
 */
#include "sim/usb/usb_report_adapter.h"

namespace qv {

UsbReportAdapter::UsbReportAdapter(VirtualProcessor& sim, std::shared_ptr<FakeHidDevice> device)
    : wire_(sim), device_(std::move(device)) {}

UsbReportAdapter::~UsbReportAdapter() {
    Stop();
}

void UsbReportAdapter::Start() {
    Stop();
    {
        std::lock_guard guard(lock_);
        stop_ = false;
        inbound_.clear();
    }
    // The sink and the worker are not set up yet, so the assembler and the wire can be prepared
    // without the lock.
    assembler_.Reset();
    wire_.Attach();
    device_->SetOutputSink([this](const HidReport& report) { OnOutput(report); });
    worker_ = std::thread(&UsbReportAdapter::Run, this);
}

void UsbReportAdapter::Stop() {
    // The sink goes first: this waits for a running OnOutput, and afterwards no writer calls into
    // an adapter that may be about to be destroyed.
    device_->SetOutputSink(nullptr);
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    wire_.Detach();
}

void UsbReportAdapter::Unplug() {
    device_->Unplug();
    std::lock_guard guard(lock_);
    inbound_.clear();
}

void UsbReportAdapter::Replug() {
    // The old connection is cleared while the device still cannot be opened. The other way round,
    // the first reports of a new handle could be thrown away.
    Reconnect();
    device_->Replug();
}

void UsbReportAdapter::OnOutput(const HidReport& report) {
    {
        std::lock_guard guard(lock_);
        if (stop_) return;
        inbound_.push_back(report);
    }
    wake_.notify_all();
}

// A new connection of the processor: nothing of the old one is carried over.
void UsbReportAdapter::Reconnect() {
    std::lock_guard guard(lock_);
    inbound_.clear();
    wire_.Detach();
    wire_.Attach();
    assembler_.Reset();
}

void UsbReportAdapter::Run() {
    std::unique_lock guard(lock_);
    const auto hasWork = [this] { return stop_ || !inbound_.empty(); };
    while (!stop_) {
        const auto next = wire_.NextDue();
        if (next) {
            // When the time passes without new reports, the loop goes on with an empty queue and
            // sends the replies now due.
            wake_.wait_until(guard, *next, hasWork);
        } else {
            wake_.wait(guard, hasWork);
        }
        if (stop_) break;
        std::deque<HidReport> reports;
        reports.swap(inbound_);
        // The assembler and the wire are used with the lock held so Reconnect never races them;
        // neither calls back into the adapter.
        const auto feed = [this](const std::uint8_t* frame, std::size_t n) {
            wire_.Feed(frame, n);
        };
        for (const HidReport& report : reports) {
            // The first byte of each report is left out; the assembler takes the kUsbReportData
            // bytes behind it.
            assembler_.Feed(report.data() + 1, kUsbReportData, feed);
        }
        for (const auto& reply : wire_.TakeDue(ReplyWire::Clock::now())) {
            // This takes the device's lock while lock_ is held. It cannot deadlock with OnOutput,
            // because the device releases that lock before it calls the sink.
            for (const HidReport& report : UsbWrapMessage(reply)) device_->PushInput(report);
        }
        if (wire_.ShouldDrop()) {
            device_->DropConnection();
            inbound_.clear();
            wire_.Detach();
            wire_.Attach();
            assembler_.Reset();
        }
    }
}

}  // namespace qv
