#pragma once

#include <string>
#include <vector>

namespace qv {

// Where presets are looked for, and what the mode window lists. A preset named without a folder
// is looked for in three places, in this order: the current folder, the program's data folder
// (where saves land) and the user folder (where saves land when the data folder cannot be
// written). Listing, the existence test, loading and deleting all go by these same places, so
// every preset that is listed can be loaded, is seen by the overwrite question and can be
// deleted. A name with a folder part names exactly that file.

// One listed preset file: its folder (with a trailing '/') and its file name ("Stage.keb").
struct PresetEntry {
    std::string folder;
    std::string fileName;

    std::string Path() const { return folder + fileName; }
    bool operator==(const PresetEntry&) const = default;
};

// The three places, each once: a folder reached twice (the current folder may be the data
// folder) is kept at its first place only. The current folder is given as an absolute path.
std::vector<std::string> PresetFolders();

// The paths a preset name stands for, in the order they are tried: the name as given, then the
// data folder's and the user folder's file of that name when the name has no folder part.
// ".keb" is appended unless the name ends with it.
std::vector<std::string> PresetCandidates(const std::string& name);

// Every "*.keb" file of the three places, place by place, by name within a place. Hidden files,
// folders and anything that is not a file are left out; a folder that is missing or cannot be
// read adds nothing.
std::vector<PresetEntry> ListPresets();

// How removing one exact preset file went.
enum class PresetRemoval {
    kRemoved,
    kMissing,  // there was no such file
    kFailed,   // it is there but could not be removed (or is not a file)
};

// Removes exactly that file (".keb" appended unless the name ends with it); never looks elsewhere.
PresetRemoval RemovePresetFile(const std::string& path);

// Moves exactly that file to the desktop's trash instead, from where the user can put it back
// (what the mode window's "delete" does). kFailed leaves the file where it was.
PresetRemoval TrashPresetFile(const std::string& path);

// Removes the first file of PresetCandidates(name) that is there; kMissing when none is.
PresetRemoval RemovePreset(const std::string& name);

}  // namespace qv
