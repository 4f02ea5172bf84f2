#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace qv {

// A lock on a name that other programs may hold too (a device channel, the single running copy):
// a lock file in the user's runtime folder ($XDG_RUNTIME_DIR, else /tmp) named after it, held with
// an exclusive flock. The system lets it go with the process, so a crashed holder never blocks the
// name. Safe to release from another thread while the link thread takes it.
class NamedLock {
  public:
    // An empty folder means the runtime folder.
    explicit NamedLock(std::string name, std::string folder = {});
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Lets go of a lock held from before, then tries to take it without waiting; true when taken.
    bool TryAcquire();
    void Release();
    bool Held() const;

    const std::string& Name() const { return name_; }
    // The lock file: the name with ".lock" in the folder.
    std::string Path() const { return PathWith(".lock"); }
    // A file of the same name and folder with another suffix, for what lives beside the lock.
    std::string PathWith(std::string_view suffix) const;

    // $XDG_RUNTIME_DIR when set and not empty, else /tmp.
    static std::string RuntimeFolder();

  private:
    std::string name_;
    std::string folder_;
    mutable std::mutex lock_;
    int fd_ = -1;
};

}  // namespace qv
