#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "link/usb/hid_backend.h"

namespace qv {

// Over USB every frame travels as one message: 0xAE 0x1E, the frame's length D (high byte first),
// 0xC8, then the D frame bytes. A message is cut into 64-byte pieces, each carried by one 65-byte
// report behind the report identifier 0.
inline constexpr std::uint8_t kUsbMessageMark0 = 0xAE;
inline constexpr std::uint8_t kUsbMessageMark1 = 0x1E;
inline constexpr std::uint8_t kUsbMessageMark4 = 0xC8;
inline constexpr std::size_t kUsbHeaderSize = 5;
inline constexpr std::size_t kUsbReportData = kHidReportSize - 1;  // 64

// The message of one frame: header, then the frame.
std::vector<std::uint8_t> UsbBuildMessage(std::span<const std::uint8_t> frame);
// The report that carries the (at most) 64 message bytes from `offset` on, zeros behind them.
HidReport UsbPieceReport(std::span<const std::uint8_t> message, std::size_t offset);
// The reports that carry one frame, in order.
std::vector<HidReport> UsbWrapMessage(std::span<const std::uint8_t> frame);

// Puts messages back together from the data of the reports that carry them (the report
// identifier already dropped). A report that starts with the header opens a new message; the
// reports after it are appended until D bytes are there, and then the frame is handed on once.
class UsbAssembler {
  public:
    using Deliver = std::function<void(const std::uint8_t* frame, std::size_t n)>;

    static constexpr std::size_t kCapacity = 1024;
    // A message that has not ended within this many bytes starts again from the buffer's
    // beginning, so a header with a length the buffer cannot hold never makes it overflow.
    static constexpr std::size_t kRestartAbove = kCapacity - kUsbReportData - 1;  // 959

    // `data` is one report's data (at most 64 bytes are taken).
    void Feed(const std::uint8_t* data, std::size_t got, const Deliver& deliver);
    void Reset();

    // The length of the message being assembled (0 when none is open) and the bytes so far.
    std::size_t Expected() const { return expected_; }
    std::size_t Assembled() const { return assembled_; }

  private:
    std::array<std::uint8_t, kCapacity> buffer_{};
    std::size_t assembled_ = 0;
    std::size_t expected_ = 0;
};

}  // namespace qv
