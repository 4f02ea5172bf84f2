#pragma once

#include <optional>
#include <string>

namespace qv {

// The application's name: the settings section, the per-user folder's name and the prefix of the
// lock files. Every executable of the program shares it, so the desktop application and the
// headless client see the same settings and presets.
inline constexpr const char* kAppName = "QV418N";

// The folder that holds the running executable, with a trailing '/'.
std::string GetProgramFolder();

// The per-user folder: $XDG_DATA_HOME/QV418N/ (default ~/.local/share/QV418N/), trailing '/'.
std::string GetUserFolder();

// Tests (and only tests) point both folders somewhere harmless. An empty optional restores the
// real folder. Computed afresh at every call either way.
void OverrideFolders(std::optional<std::string> programFolder,
                     std::optional<std::string> userFolder);

// A trailing '/' is ignored. True when the path names a directory.
bool FolderExists(const std::string& path);

// A trailing '/' is ignored. Creates that one folder (no parents); true on success.
bool MakeFolder(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeFolderPath(const std::string& path);

// True when the path (shell wildcards allowed) matches any file system entry.
bool FileExists(const std::string& path);

}  // namespace qv
