#pragma once

namespace qv {

// Wakes a thread that sleeps in poll() on Fd(). The owner opens it before starting the thread,
// raises it (after setting the thread's stop flag) before joining, and closes it once joined.
// Raise may be called from any thread; once raised, Fd() stays readable.
class WakeSignal {
  public:
    WakeSignal() = default;
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Closes any earlier descriptor and makes a fresh, unraised one. False (errno says why) when
    // the system gives none.
    bool Open();
    // The descriptor to poll for POLLIN; -1 while closed.
    int Fd() const { return fd_; }
    // Does nothing while closed.
    void Raise();
    void Close();

  private:
    int fd_ = -1;
};

}  // namespace qv
