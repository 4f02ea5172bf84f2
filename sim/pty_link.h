#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/os/wake_signal.h"
#include "sim/reply_schedule.h"
#include "sim/served_socket.h"
#include "sim/virtual_processor.h"

namespace qv {

// The virtual processor behind a pseudo-terminal, the way a serial cable or a Bluetooth serial
// port carries the frames. The program opens SlavePath() as its serial port; this side holds the
// master, feeds what arrives to the processor and writes the replies back.
//
// Close() closes the master: for the program the port vanishes, as when an adapter is pulled
// out. The disconnect fault does the same. Open() again makes a new pseudo-terminal with a new
// path.
class PtyLink {
  public:
    explicit PtyLink(VirtualProcessor& sim);
    ~PtyLink();

    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // Creates the pseudo-terminal (closing any earlier one) and starts answering. False, with
    // Error() saying why, when the system gives none.
    bool Open();
    void Close();

    // The port the program opens, e.g. /dev/pts/3; empty while closed.
    std::string SlavePath() const;
    // False once closed, or once the disconnect fault has closed it.
    bool IsOpen() const { return open_.load(); }
    std::string Error() const { return error_.Text(); }

  private:
    void Run();
    void ReadMaster();
    void SendDue();
    // Waits (bounded) until the program has read what was sent to it.
    void AwaitDrained();
    // Closes both ends; the program's port is hung up.
    void CloseTerminal();

    ReplyWire wire_;

    // The thread owns these while it runs; Open and Close touch them only when it does not.
    int master_ = -1;
    // This side keeps the slave open too, so the master never sees a hang-up (and never spins)
    // while the program has its port closed.
    int slave_ = -1;
    WakeSignal wake_;  // Close raises it to end the thread
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> open_{false};

    mutable std::mutex lock_;  // the path
    std::string slavePath_;
    StartError error_;
};

}  // namespace qv
