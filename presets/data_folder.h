#pragma once

#include <string>

namespace qv {

// Name of the folder beside the executable that holds presets and settings.
inline constexpr const char* kDataFolderName = "FileData/";

// The program folder's data folder, with a trailing '/'; computed afresh at every call.
std::string GetDataFolder();

}  // namespace qv
