#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "link/device_job.h"

namespace qv {

// The device jobs asked for and not yet ended, in the order asked. The head is the job that runs,
// or runs next; it leaves the queue once it has ended. Any thread may add; the link thread takes
// the head and ends it.
class JobQueue {
  public:
    // Told of each request as it comes to the head (when added to an empty queue, or when the job
    // before it ends), under the queue's lock: what it prepares for its job cannot cross the end
    // of the job before it.
    using AtHead = std::function<void(const JobRequest& request)>;

    explicit JobQueue(AtHead atHead) : atHead_(std::move(atHead)) {}

    void Add(const JobRequest& request);
    // The job that runs or runs next; nothing while none is asked for.
    std::optional<JobRequest> Head() const;
    // The head's job has ended: the next request comes to the head.
    void EndHead();
    // Every request not yet ended, the head first.
    std::vector<JobRequest> Requests() const;

  private:
    AtHead atHead_;
    mutable std::mutex lock_;
    std::deque<JobRequest> requests_;
};

}  // namespace qv
