#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace qv {

// The desktop's trash, as the file managers keep it, so that a file the user deletes can be put
// back from there. A trash folder holds the trashed entries in "files/" and, for each, a
// "<name>.trashinfo" in "info/" that records where it came from ("Path=", %-encoded) and when
// ("DeletionDate=", local time). The home trash is $XDG_DATA_HOME/Trash/ (by default
// ~/.local/share/Trash/). An entry on another file system goes to the trash at the top of its own
// file system instead: $topdir/.Trash/$uid/ when the administrator provides a shared .Trash, or
// else $topdir/.Trash-$uid/. Nothing is ever copied between file systems: when no trash on the
// entry's own file system can be used, the entry stays where it is and the move fails.

enum class TrashResult {
    kTrashed,
    kMissing,  // there is nothing at that path
    kFailed,   // it is there and stays there
};

struct TrashOutcome {
    TrashResult result = TrashResult::kFailed;
    std::string trashedAs;  // where the entry went, when trashed
    std::string reason;     // why not, when it failed
};

// Moves the entry at `path` (a file or a link; a link is moved, not what it points to) into the
// trash of its file system under a name not yet taken there.
TrashOutcome MoveToTrash(const std::string& path);

// The home trash folder with a trailing '/'; empty when neither XDG_DATA_HOME nor HOME gives an
// absolute folder.
std::string HomeTrashFolder();

// The trash of the file system whose top folder is `topdir`, for user `uid`, with a trailing '/':
// $topdir/.Trash/$uid/ when $topdir/.Trash is a real folder (not a link) with the sticky bit,
// else $topdir/.Trash-$uid/. The chosen folder is made (for the user alone) when missing; one that
// is a link, not a folder or not the user's is never used. Empty when neither can be used.
std::string TopDirTrashFolder(const std::string& topdir, uid_t uid);

// Moves `entry` into `trashFolder` (its "files/" and "info/" made when missing) and records
// `recordedPath` as where it came from: an absolute path, or for the trash at the top of a file
// system a path relative to that top.
TrashOutcome MoveIntoTrash(const std::string& entry, const std::string& trashFolder,
                           const std::string& recordedPath);

// A path as a trash info file records it: every byte but ASCII letters, digits, "-._~" and '/'
// as %XX.
std::string EncodeTrashPath(std::string_view path);

}  // namespace qv
