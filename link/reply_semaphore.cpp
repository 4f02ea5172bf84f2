/*
 * A flag under a mutex keeps the release, so one made before the wait starts still ends it.
 */
#include "link/reply_semaphore.h"

namespace qv {

void ReplySemaphore::Release() {
    {
        std::lock_guard guard(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

bool ReplySemaphore::TryAcquireFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate sends spurious wake-ups back to waiting.
    if (!cv_.wait_for(lock, timeout, [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
}

void ReplySemaphore::Reset() {
    std::lock_guard guard(mutex_);
    signalled_ = false;
}

}  // namespace qv
