#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/os/named_lock.h"

class QLocalServer;

namespace qv {

// The name under which the program keeps itself to one running copy per user.
inline constexpr const char* kInstanceName = "VL88PQsn";

// One running copy of the program: a lock file held with flock in the runtime folder, and a
// local socket beside it on which the running copy hears later starts and comes forward. The
// system drops the lock with the process, so a crashed copy never blocks the next start; its
// socket file is replaced.
class SingleInstance {
  public:
    // An empty folder means the user's runtime folder ($XDG_RUNTIME_DIR, else /tmp, where the name
    // gets the user id appended: /tmp is shared by every user of the machine).
    explicit SingleInstance(std::string name = kInstanceName, std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only copy: it keeps the lock for its whole life and calls `comeForward`
    // (on the user-interface thread) whenever a later start knocks. False when another copy runs.
    bool Acquire(std::function<void()> comeForward);

    // Asks the running copy to come forward; true when it let us in within the time.
    bool KnockOnRunning(int timeoutMs = 1000) const;

    // The socket beside the lock file: same folder and name.
    std::string SocketPath() const;

  private:
    NamedLock lock_;  // its name and folder are the socket's too
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace qv
