#include "presets/data_folder.h"

#include "platform/os/folders.h"

namespace qv {

std::string GetDataFolder() {
    return GetProgramFolder() + kDataFolderName;
}

}  // namespace qv
