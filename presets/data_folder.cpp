/*
 * Picks the folder for presets and settings by probing the disk at each call; no state is kept
 * here.
 */
#include "presets/data_folder.h"

#include <unistd.h>

#include "platform/os/folders.h"

namespace qv {

const char* InstalledMarker() {
    return QV_INSTALLED_MARKER;
}

bool IsInstalledCopy() {
    const std::string program = GetProgramFolder();
    // Any failure of this test, even a missing folder, counts as not writable.
    return ::access(program.c_str(), W_OK) != 0 ||
           ::access((program + InstalledMarker()).c_str(), F_OK) == 0;
}

std::string GetDataFolder() {
    const std::string beside = GetProgramFolder() + kDataFolderName;
    if (!FolderExists(beside) && IsInstalledCopy()) return GetUserFolder();
    return beside;
}

}  // namespace qv
