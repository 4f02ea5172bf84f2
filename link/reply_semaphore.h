#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qv {

// Hands each reply from the receive thread to the link thread: count 0 at start, at most 1.
// A release while the count is already 1 is lost, as with a counting semaphore of maximum 1.
class ReplySemaphore {
  public:
    void Release();
    // True when a release was taken, false when the time ran out.
    bool TryAcquireFor(std::chrono::milliseconds timeout);
    // Drops a release nobody took.
    void Reset();

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace qv
