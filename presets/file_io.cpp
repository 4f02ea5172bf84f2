/*
 * Reads, replaces and removes whole files through POSIX calls. ReadFileBytes gathers chunks until
 * end of file or the caller's limit and empties the buffer on failure. ReplaceFileAtomically first
 * completes a temporary file, with permissions, content and flush, and gives it the real name as
 * its last step, so a failure on the way leaves the old file as it was.
 */
#include "presets/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace qv {
namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the next pass goes on from the first byte not
        // yet taken.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // Process id and counter together keep two writers, in one process or in several, from
    // choosing the same temporary name.
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

FileReadStatus ReadFileBytes(const std::string& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? FileReadStatus::kMissing
                                                     : FileReadStatus::kUnreadable;
    }
    FileReadStatus status = FileReadStatus::kOk;
    struct stat st {};
    // Turns down an oversized regular file before reading any of it; other kinds are judged by the
    // loop.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        status = FileReadStatus::kTooLarge;
    }
    // The size is only a hint (the file may grow, or be a pipe): read until end of file, but
    // never beyond the limit.
    std::uint8_t chunk[16384];
    while (status == FileReadStatus::kOk) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            status = FileReadStatus::kUnreadable;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            // Content of exactly maxBytes still passes.
            status = FileReadStatus::kTooLarge;
        } else {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (status != FileReadStatus::kOk) bytes.clear();
    return status;
}

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0)) return false;

    const std::string temp = TemporaryNameFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The umask cuts the mode given to open, so the old permission bits are set explicitly.
    bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes);
    // Flushed before the rename, so a crash cannot leave an empty file under the real name.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs after a failure too, and its own error still counts.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace qv
