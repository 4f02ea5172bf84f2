#pragma once

#include <string>

namespace qv {

// Name of the folder beside the executable that holds presets and settings.
inline constexpr const char* kDataFolderName = "FileData/";

// Where this copy of the program keeps its presets and settings first, with a trailing '/';
// computed afresh at every call.
//   - FileData/ beside the executable when that folder exists (a portable copy keeps its data,
//     even on a medium it cannot write to);
//   - otherwise the per-user folder when the copy is an installed one (see IsInstalledCopy);
//   - otherwise FileData/ beside the executable, made by the first save (the build tree).
// The per-user folder is the fallback either way, so for an installed copy both places are the
// same folder.
std::string GetDataFolder();

// True when the program folder is not ours to write: it cannot be written (/usr/bin for a normal
// user), or the installed files lie around it (InstalledMarker() exists), which also keeps a
// program run by root from filling /usr/bin.
bool IsInstalledCopy();

// The file that every installed copy has at this path relative to its program folder
// ("../share/metainfo/<desktop id>.metainfo.xml").
const char* InstalledMarker();

}  // namespace qv
