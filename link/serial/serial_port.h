#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "link/link_events.h"
#include "link/transport.h"
#include "platform/os/wake_signal.h"

namespace qv {

// One serial port (a COM port, a USB serial adapter, a Bluetooth serial port, or a
// pseudo-terminal in tests) carrying the frames unchanged, with its own read thread.
//
// The port is set to 8 data bits, no parity, one stop bit, no hardware or software flow control,
// raw bytes, and is held exclusively. The read thread hands every chunk it reads to the link
// engine; when the port vanishes (an adapter pulled out) it closes the port and reports it closed.
// Any thread may close the port; a close never waits long.
class SerialPort : public Transport {
  public:
    explicit SerialPort(LinkEvents& events);
    ~SerialPort() override;

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Closes the port that is open, then opens and configures `path` at `baud` and starts the
    // read thread. False when the port cannot be opened, is held by someone else, is no terminal
    // or does not take the bit rate: a port probed at a rate other than the processor's would
    // only hear noise.
    bool SerialOpen(const std::string& path, std::int32_t baud);
    // Sends the whole frame; false (the frame is dropped) when no port is open or the port does
    // not take it in time.
    bool SerialWrite(const std::uint8_t* bytes, std::size_t n);
    // Clears the open flag and reports the port closed (which ends a wait for its reply), wakes
    // the read thread, joins it (unless called from it) and closes the port.
    void SerialClose();

    // The Transport view: Open reopens the last port opened.
    bool Open() override;
    void Close() override { SerialClose(); }
    bool Write(std::span<const std::uint8_t> frame) override {
        return SerialWrite(frame.data(), frame.size());
    }
    // Open, and its read thread running.
    bool Alive() const override { return open_.load(); }

    std::string Path() const;
    // The bit rate the driver reports for the open port; -1 while closed.
    std::int32_t CurrentBaudRate() const;

  private:
    void SerialReadThread(int fd, int wake);
    // The open flag's fall: once per open, from whichever side closes first.
    void MarkClosed();
    // Joins a read thread that has ended or is told to end; callers hold lifecycle_.
    void CloseLocked();

    LinkEvents& events_;

    mutable std::mutex lifecycle_;  // open and close, from the link thread and the user interface
    std::string path_;
    std::int32_t baud_ = 0;
    std::thread reader_;
    WakeSignal wake_;  // tells the read thread to end

    // The port's descriptor; the read thread closes it when it ends, under writeLock_ so that
    // a write never uses a closed (or reused) descriptor.
    mutable std::mutex writeLock_;
    int fd_ = -1;

    std::atomic<bool> open_{false};
    std::atomic<std::thread::id> readerId_{};
};

}  // namespace qv
