// Where presets live: the program's data folder first, the per-user folder as the fallback.
#include "platform/os/folders.h"
#include "presets/data_folder.h"
#include "presets/file_io.h"
#include "presets/preset_file.h"

namespace qv {

PresetResult PresetFile::SavePreset(const std::string& name, ValueSpan values) {
    // An empty name would otherwise write a nameless ".keb" into the folder.
    if (name.empty()) return PresetResult::kEmptyName;

    std::string folder = GetDataFolder();
    if (!FolderExists(folder)) MakeFolder(folder);
    DeletePreset(folder + name);
    savedPath_ = folder + name;
    PresetResult result = WritePresetFile(savedPath_, values);
    if (result != PresetResult::kCannotCreate) return result;

    // The user folder's parents (~/.local/share) may not exist yet on a fresh account.
    folder = GetUserFolder();
    if (!FolderExists(folder)) MakeFolderPath(folder);
    savedPath_ = folder + name;
    result = WritePresetFile(savedPath_, values);
    return result;
}

PresetResult PresetFile::LoadPreset(const std::string& name) {
    PresetResult result = ReadPresetFile(name);
    if (result != PresetResult::kCannotOpen) return result;
    result = ReadPresetFile(GetDataFolder() + name);
    if (result != PresetResult::kCannotOpen) return result;
    return ReadPresetFile(GetUserFolder() + name);
}

PresetResult PresetFile::DeletePreset(const std::string& name) {
    if (name.empty()) return PresetResult::kEmptyName;
    const std::string path = AddPresetExtension(name);
    for (const std::string& candidate : {path, GetUserFolder() + path}) {
        if (FileExists(candidate)) {
            return RemoveFile(candidate) ? PresetResult::kOk : PresetResult::kCannotCreate;
        }
    }
    return PresetResult::kOk;
}

int PresetFile::PresetExists(const std::string& name) {
    const std::string path = AddPresetExtension(name);
    return (FileExists(path) || FileExists(GetUserFolder() + path)) ? 1 : 0;
}

}  // namespace qv
