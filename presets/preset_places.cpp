// Where presets live: the current folder, the program's data folder (where saves land) and the
// per-user folder (where saves land when the data folder cannot be written).
#include "presets/preset_places.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/os/folders.h"
#include "platform/os/trash.h"
#include "presets/data_folder.h"
#include "presets/file_io.h"
#include "presets/preset_file.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

// An exact test: no wildcards, and a dangling link or a folder counts as there.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool HasFolderPart(const std::string& name) {
    return name.find('/') != std::string::npos;
}

// A bare ".keb" has no name, and a leading dot hides the file.
bool IsListedName(const std::string& fileName) {
    return HasPresetExtension(fileName) && fileName.front() != '.';
}

// The folder's files that look like presets, by name.
std::vector<PresetEntry> PresetsIn(const std::string& folder) {
    std::vector<PresetEntry> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string fileName = it->path().filename().string();
        if (!IsListedName(fileName)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;  // follows links, like a load would
        found.push_back({folder, std::move(fileName)});
    }
    std::sort(found.begin(), found.end(),
              [](const PresetEntry& a, const PresetEntry& b) { return a.fileName < b.fileName; });
    return found;
}

}  // namespace

std::vector<std::string> PresetFolders() {
    std::vector<std::string> folders;
    std::vector<fs::path> seen;
    const auto add = [&](const std::string& folder) {
        if (folder.empty()) return;
        std::error_code ec;
        // Missing folders compare by their text; existing ones by what they are.
        fs::path identity = fs::weakly_canonical(folder, ec);
        if (ec) identity = folder;
        if (std::find(seen.begin(), seen.end(), identity) != seen.end()) return;
        seen.push_back(std::move(identity));
        folders.push_back(folder);
    };
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (!ec) add(WithSlash(current.string()));
    add(GetDataFolder());
    add(GetUserFolder());
    return folders;
}

std::vector<std::string> PresetCandidates(const std::string& name) {
    const std::string path = AddPresetExtension(name);
    if (HasFolderPart(name)) return {path};
    return {path, GetDataFolder() + path, GetUserFolder() + path};
}

std::vector<PresetEntry> ListPresets() {
    std::vector<PresetEntry> all;
    for (const std::string& folder : PresetFolders()) {
        std::vector<PresetEntry> here = PresetsIn(folder);
        all.insert(all.end(), std::make_move_iterator(here.begin()),
                   std::make_move_iterator(here.end()));
    }
    return all;
}

namespace {

// Removes exactly the preset file of `path` with `remove`, which is true when it did.
template <class Remove>
PresetRemoval RemoveExactly(const std::string& path, Remove remove) {
    const std::string file = AddPresetExtension(path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (!fs::exists(status)) return PresetRemoval::kMissing;
    // A folder of that name is never removed.
    if (fs::is_directory(status)) return PresetRemoval::kFailed;
    if (remove(file)) return Exists(file) ? PresetRemoval::kFailed : PresetRemoval::kRemoved;
    return PresetRemoval::kFailed;
}

}  // namespace

PresetRemoval RemovePresetFile(const std::string& path) {
    return RemoveExactly(path, [](const std::string& file) { return RemoveFile(file); });
}

PresetRemoval TrashPresetFile(const std::string& path) {
    return RemoveExactly(path, [](const std::string& file) {
        return MoveToTrash(file).result == TrashResult::kTrashed;
    });
}

PresetRemoval RemovePreset(const std::string& name) {
    for (const std::string& path : PresetCandidates(name)) {
        if (Exists(path)) return RemovePresetFile(path);
    }
    return PresetRemoval::kMissing;
}

PresetResult PresetFile::SavePreset(const std::string& name, ValueSpan values) {
    // An empty name would otherwise write a nameless ".keb" into the folder.
    if (name.empty()) return PresetResult::kEmptyName;

    // An older file of the name is replaced by the write itself, and only once the new file is
    // complete: deleting it first would lose it whenever the write then fails.
    std::string folder = GetDataFolder();
    if (!FolderExists(folder)) MakeFolder(folder);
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
    if (name.empty()) return PresetResult::kEmptyName;
    PresetResult result = PresetResult::kCannotOpen;
    for (const std::string& path : PresetCandidates(name)) {
        result = ReadPresetFile(path);
        if (result != PresetResult::kCannotOpen) return result;
    }
    return result;
}

PresetResult PresetFile::DeletePreset(const std::string& name) {
    if (name.empty()) return PresetResult::kEmptyName;
    return RemovePreset(name) == PresetRemoval::kFailed ? PresetResult::kCannotCreate
                                                        : PresetResult::kOk;
}

int PresetFile::PresetExists(const std::string& name) {
    if (name.empty()) return 0;
    const std::vector<std::string> paths = PresetCandidates(name);
    return std::any_of(paths.begin(), paths.end(), Exists) ? 1 : 0;
}

}  // namespace qv
