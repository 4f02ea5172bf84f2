/*
 * Moves an entry to the trash by renaming it, which works only within one file system. MoveToTrash
 * therefore uses the home trash when the entry shares its file system, and otherwise a trash at
 * the top of the entry's own. MoveIntoTrash then reserves a name with an info file, renames the
 * entry, and removes the info file again if the rename fails. Failures come back as text in the
 * outcome.
 */
#include "platform/os/trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace qv {
namespace {

namespace fs = std::filesystem;

// Names tried in one trash before giving up: "a.keb", "a.2.keb" .. "a.1000.keb".
constexpr int kNameTries = 1000;

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// Looks at a link itself, not at its target. On failure errno is left for the caller, and
// MoveToTrash reads it.
std::optional<struct stat> StatOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

TrashOutcome Failed(std::string reason) {
    return {TrashResult::kFailed, {}, std::move(reason)};
}

// A folder of the user's that is a real folder; made for the user alone when missing.
bool OwnFolder(const std::string& path, uid_t uid) {
    // EEXIST is no verdict yet: what is there may be a link or another user's folder, which the
    // checks below refuse.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const std::optional<struct stat> st = StatOf(path);
    return st && S_ISDIR(st->st_mode) && st->st_uid == uid;
}

// The shared "$topdir/.Trash" is used only as the administrator sets it up: a real folder with
// the sticky bit, so that no user can move another's files in it.
bool UsableSharedTrash(const std::string& path) {
    const std::optional<struct stat> st = StatOf(path);
    return st && S_ISDIR(st->st_mode) && (st->st_mode & S_ISVTX) != 0;
}

// "name.keb" for the first try, then "name.2.keb", "name.3.keb" ...
std::string CandidateName(const std::string& name, int attempt) {
    if (attempt == 1) return name;
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".profile" becomes ".profile.2", while "a.tar.gz" becomes
    // "a.tar.2.gz".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + "." + std::to_string(attempt) + extension;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool WriteWhole(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What reserving an info file under one name gave.
enum class Reserve { kDone, kTaken, kFailed };

// The info file is made first and exclusively: it reserves the name in the trash, so two
// programs trashing at once never pick the same one.
Reserve WriteInfo(const std::string& infoPath, const std::string& contents, int& error) {
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Reserve::kTaken : Reserve::kFailed;
    }
    const bool written = WriteWhole(fd, contents);
    // Kept now, before close and unlink can change errno.
    error = errno;
    // Some file systems report a failed write only at close, so its result counts as well.
    const bool closed = ::close(fd) == 0;
    if (written && closed) return Reserve::kDone;
    ::unlink(infoPath.c_str());
    return Reserve::kFailed;
}

// Renames without replacing anything that is there; where the file system cannot promise that,
// a look before the rename has to do.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the file system or the kernel lacks the no-replace rename; other errors
    // are final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (StatOf(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool SameFileSystem(const struct stat& entry, const std::string& folder) {
    // The trash may not exist yet: its nearest existing parent is where it would be made.
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) return st.st_dev == entry.st_dev;
        // The parent of the root is the root itself, so without this the loop would not end.
        if (at == at.root_path()) break;
    }
    return false;
}

// The top folder of the file system that holds `folder` (an absolute, resolved path).
fs::path TopOf(const fs::path& folder) {
    fs::path top = folder;
    struct stat here {};
    if (::stat(top.c_str(), &here) != 0) return top;
    // Climbs until the device number changes: with a disk mounted at /media/usb, /media/usb/a/b
    // ends at /media/usb.
    while (top != top.root_path()) {
        struct stat up {};
        if (::stat(top.parent_path().c_str(), &up) != 0 || up.st_dev != here.st_dev) break;
        top = top.parent_path();
    }
    return top;
}

TrashOutcome MoveToTopDirTrash(const fs::path& entry) {
    std::error_code ec;
    // Only the parent is resolved. Resolving the entry as well would follow a link and trash its
    // target instead.
    const fs::path folder = fs::canonical(entry.parent_path(), ec);
    if (ec) return Failed("cannot resolve " + entry.parent_path().string() + ": " + ec.message());
    const fs::path top = TopOf(folder);
    const std::string trash = TopDirTrashFolder(top.string(), ::getuid());
    if (trash.empty()) {
        return Failed("no trash can be used on the file system of " + entry.string() +
                      " (it is not the home folder's, and " + top.string() +
                      " has no usable .Trash-" + std::to_string(::getuid()) + ")");
    }
    // Recorded relative to the top folder, so it still holds when the disk is mounted elsewhere:
    // /media/usb/a/b.keb becomes a/b.keb.
    const fs::path recorded = (folder / entry.filename()).lexically_relative(top);
    return MoveIntoTrash(entry.string(), trash, recorded.string());
}

}  // namespace

std::string EncodeTrashPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        // Unsigned, so that bytes above 0x7F give a valid index into kHex below.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || std::strchr("-._~/", c) != nullptr;
        // strchr also finds the terminating zero, hence the extra test. A space becomes %20, and a
        // two-byte UTF-8 letter becomes two escapes.
        if (kept && byte != 0) {
            encoded.push_back(c);
        } else {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
        }
    }
    return encoded;
}

std::string HomeTrashFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return WithSlash(xdg) + "Trash/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return WithSlash(home) + ".local/share/Trash/";
    // Empty when neither variable holds an absolute path; MoveToTrash then turns to the entry's
    // own file system.
    return {};
}

std::string TopDirTrashFolder(const std::string& topdir, uid_t uid) {
    const std::string top = WithSlash(topdir);
    const std::string user = std::to_string(uid);
    // The order matters: the user's folder is made inside the shared trash only once that has
    // passed its check. For user 1000 the choices are .Trash/1000/, then .Trash-1000/. Asking may
    // thus create a folder.
    if (UsableSharedTrash(top + ".Trash") && OwnFolder(top + ".Trash/" + user, uid)) {
        return top + ".Trash/" + user + "/";
    }
    if (OwnFolder(top + ".Trash-" + user, uid)) return top + ".Trash-" + user + "/";
    return {};
}

TrashOutcome MoveIntoTrash(const std::string& entry, const std::string& trashFolder,
                           const std::string& recordedPath) {
    const std::string trash = WithSlash(trashFolder);
    std::error_code ec;
    // The first parent_path only drops the trailing slash, the second gives the folder above the
    // trash. An error here shows up in the mkdir calls below, which make the trash itself private
    // to the user.
    fs::create_directories(fs::path(trash).parent_path().parent_path(), ec);
    for (const std::string& folder : {trash, trash + "files", trash + "info"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return Failed("cannot make " + folder + ": " + ErrorText(errno));
        }
    }
    const std::string contents = "[Trash Info]\nPath=" + EncodeTrashPath(recordedPath) +
                                 "\nDeletionDate=" + DeletionDate() + "\n";
    const std::string name = fs::path(entry).filename().string();
    for (int attempt = 1; attempt <= kNameTries; ++attempt) {
        const std::string candidate = CandidateName(name, attempt);
        const std::string info = trash + "info/" + candidate + ".trashinfo";
        int error = 0;
        const Reserve reserved = WriteInfo(info, contents, error);
        // Another entry has this name in the trash, so the next number is tried.
        if (reserved == Reserve::kTaken) continue;
        if (reserved == Reserve::kFailed)
            return Failed("cannot write " + info + ": " + ErrorText(error));
        const std::string target = trash + "files/" + candidate;
        error = RenameNoReplace(entry, target);
        if (error == 0) return {TrashResult::kTrashed, target, {}};
        ::unlink(info.c_str());
        // EEXIST means files/ holds this name without an info file; the reservation is already
        // undone, so the loop goes on to the next number. Another error would recur under any
        // name.
        if (error != EEXIST) {
            return Failed("cannot move " + entry + " to " + target + ": " + ErrorText(error));
        }
    }
    return Failed("no free name for " + name + " in " + trash);
}

TrashOutcome MoveToTrash(const std::string& path) {
    std::error_code ec;
    // Tidies "." and ".." in the text alone, without following links. A path ending in '/' has no
    // file name and is refused.
    const fs::path entry = fs::absolute(path, ec).lexically_normal();
    if (ec || entry.filename().empty()) return Failed("not a file name: " + path);
    const std::optional<struct stat> st = StatOf(entry.string());
    if (!st) {
        // Nothing is there, or a parent in the path is not a folder: reported apart from failure,
        // so the caller can tell the two.
        if (errno == ENOENT || errno == ENOTDIR) return {TrashResult::kMissing, {}, {}};
        return Failed("cannot look at " + entry.string() + ": " + ErrorText(errno));
    }
    const std::string home = HomeTrashFolder();
    // The home trash records the absolute path, unlike the trash of another disk.
    if (!home.empty() && SameFileSystem(*st, home)) {
        return MoveIntoTrash(entry.string(), home, entry.string());
    }
    return MoveToTopDirTrash(entry);
}

}  // namespace qv
