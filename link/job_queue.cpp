/*
 * Keeps requests in order under one mutex; a running job's request stays at the front until
 * EndHead.
 */
#include "link/job_queue.h"

namespace qv {

void JobQueue::Add(const JobRequest& request) {
    std::lock_guard guard(lock_);
    requests_.push_back(request);
    // Size 1 means the queue was empty; later requests are announced by EndHead. The callback must
    // not call this queue, whose mutex is not recursive.
    if (requests_.size() == 1 && atHead_) atHead_(requests_.front());
}

std::optional<JobRequest> JobQueue::Head() const {
    std::lock_guard guard(lock_);
    if (requests_.empty()) return std::nullopt;
    return requests_.front();
}

void JobQueue::EndHead() {
    std::lock_guard guard(lock_);
    if (requests_.empty()) return;
    requests_.pop_front();
    if (!requests_.empty() && atHead_) atHead_(requests_.front());
}

std::vector<JobRequest> JobQueue::Requests() const {
    std::lock_guard guard(lock_);
    return {requests_.begin(), requests_.end()};
}

}  // namespace qv
