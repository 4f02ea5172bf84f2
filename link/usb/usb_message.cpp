/*
 * Turns frames into USB messages cut into report-sized pieces, and puts such messages back
 * together from incoming report data. Outgoing, the header is put before the frame, and each
 * 64-byte step through the result fills one zero-padded report. Incoming, the assembler keeps one
 * open message between calls, so reports must be fed in the order they arrived.
 */
#include "link/usb/usb_message.h"

#include <algorithm>
#include <cstring>

namespace qv {

static_assert(UsbAssembler::kRestartAbove + kUsbReportData <= UsbAssembler::kCapacity,
              "a continuation report must always fit behind the restart point");

std::vector<std::uint8_t> UsbBuildMessage(std::span<const std::uint8_t> frame) {
    // A 300-byte frame has D = 0x012C, so bytes 2 and 3 become 0x01 and 0x2C.
    const auto d = static_cast<unsigned>(frame.size());
    std::vector<std::uint8_t> message(kUsbHeaderSize + frame.size());
    message[0] = kUsbMessageMark0;
    message[1] = kUsbMessageMark1;
    message[2] = static_cast<std::uint8_t>((d >> 8) & 0xFFU);
    message[3] = static_cast<std::uint8_t>(d & 0xFFU);
    message[4] = kUsbMessageMark4;
    if (!frame.empty()) std::memcpy(message.data() + kUsbHeaderSize, frame.data(), frame.size());
    return message;
}

HidReport UsbPieceReport(std::span<const std::uint8_t> message, std::size_t offset) {
    HidReport report{};  // report identifier 0
    if (offset < message.size()) {
        const std::size_t piece = std::min(kUsbReportData, message.size() - offset);
        std::memcpy(report.data() + 1, message.data() + offset, piece);
    }
    return report;
}

std::vector<HidReport> UsbWrapMessage(std::span<const std::uint8_t> frame) {
    const std::vector<std::uint8_t> message = UsbBuildMessage(frame);
    std::vector<HidReport> reports;
    // The header alone makes the message non-empty, so an empty frame still gives one report. A
    // 300-byte frame makes 305 bytes: four full pieces and one of 49.
    for (std::size_t at = 0; at < message.size(); at += kUsbReportData) {
        reports.push_back(UsbPieceReport(message, at));
    }
    return reports;
}

void UsbAssembler::Feed(const std::uint8_t* data, std::size_t got, const Deliver& deliver) {
    got = std::min(got, kUsbReportData);
    const bool header = got >= kUsbHeaderSize && data[0] == kUsbMessageMark0 &&
                        data[1] == kUsbMessageMark1 && data[4] == kUsbMessageMark4;
    if (header) {
        expected_ = std::size_t{data[2]} << 8 | data[3];
        buffer_.fill(0);
        // Cuts off the zero padding of a short message: with D = 10, only 10 of the 59 bytes
        // behind the header are taken.
        assembled_ = std::min(expected_, got - kUsbHeaderSize);
        std::memcpy(buffer_.data(), data + kUsbHeaderSize, assembled_);
    } else {
        // A report without header belongs to the open message. With none open (before the first
        // header, or after a message was handed on) it is dropped: appending it behind a complete
        // message would hand that message on a second time.
        if (expected_ == 0) return;
        if (assembled_ > kRestartAbove) assembled_ = 0;
        std::memcpy(buffer_.data() + assembled_, data, got);
        assembled_ += got;
    }
    if (expected_ > 0 && assembled_ >= expected_) {
        // The message is closed before the callback runs, and the frame stays in buffer_, which a
        // later Feed overwrites.
        const std::size_t n = expected_;
        expected_ = 0;
        assembled_ = 0;
        deliver(buffer_.data(), n);
    }
}

void UsbAssembler::Reset() {
    assembled_ = 0;
    expected_ = 0;
}

}  // namespace qv
