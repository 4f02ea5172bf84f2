#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "presets/preset_types.h"

namespace qv {

// The header words of a preset file, as the last read found them (or as a save writes them).
struct PresetHeader {
    std::int32_t valueCount = 0;
    std::int32_t extra1 = 0;  // kept for completeness; no caller tests them
    std::int32_t extra2 = 0;
    std::int32_t dataOffset = 0;
    std::int32_t password = 0;  // 1: the preset is password-protected
    std::int32_t extra3 = 0;
    std::int32_t model = 0;
};

// One preset file operation: write, read, save, load, delete or find a ".keb" file holding the
// processor's 275 parameter values. Lives on the stack for one operation; the caller reads the
// outcome afterwards.
class PresetFile {
  public:
    using ValueSpan = std::span<const std::int32_t, kPresetValueCount>;

    // Files this program reads are preset sized; nothing longer than this can hold a meaningful
    // table, and refusing it keeps a stray huge file from taking the memory.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    PresetFile();
    virtual ~PresetFile();

    // Writes exactly that file (".keb" appended unless the name ends with it), replacing an
    // older one only once the new one is complete: 0, 2 or 5. Only the low 16 bits of each value
    // are kept.
    PresetResult WritePresetFile(const std::string& path, ValueSpan values);

    // Reads exactly that file (".keb" appended unless the name ends with it): 0, 2, 4 or 6. On 0
    // the header, the file time and the values hold the file's content. On 6 only the header and
    // the file time may have changed (when the file held a whole header); the values are kept.
    PresetResult ReadPresetFile(const std::string& path);

    // The in-memory halves of the two operations above: the 1878 file bytes for these values
    // (fresh filler and symbols every time), and the reading of a whole file's bytes (0 or 6).
    std::vector<std::uint8_t> BuildPresetFileBytes(ValueSpan values) const;
    PresetResult ReadPresetBytes(std::span<const std::uint8_t> file);

    // Writes into the program's data folder (created when missing), replacing an older file of
    // the name only once the new one is complete; when that cannot be written, into the user
    // folder. Sets SavedPath().
    PresetResult SavePreset(const std::string& name, ValueSpan values);

    // Reads the name as given, else from the data folder, else from the user folder (a name with
    // a folder part: only that file, see preset_places.h); stops at the first place where the
    // file could be opened.
    PresetResult LoadPreset(const std::string& name);

    // Removes the first file the name stands for in the places a load looks in (as named, the
    // data folder, the user folder). 2 for an empty name, 5 when a file was found but could not
    // be removed, otherwise 0 (also when none was found).
    PresetResult DeletePreset(const std::string& name);

    // 1 when the name stands for a file in any of the places a load looks in, otherwise 0. The
    // name is taken literally: '*' and '?' are no wildcards here.
    int PresetExists(const std::string& name);

    const PresetHeader& Header() const { return header_; }
    // The model code a save writes; set it before saving.
    void SetModel(std::int32_t model) { header_.model = model; }
    // The time stamp a save writes (now, unless set).
    void SetSaveTime(const PresetDateTime& time) { saveTime_ = time; }
    // The time stamp of the last file read.
    const PresetDateTime& FileTime() const { return fileTime_; }
    // Values of the last successful read: Header().valueCount of them, then 20 zeros.
    const std::vector<std::int32_t>& Values() const { return values_; }
    // Folder plus name used by the last SavePreset.
    const std::string& SavedPath() const { return savedPath_; }

  private:
    PresetHeader header_;
    PresetDateTime fileTime_;
    std::vector<std::int32_t> values_;
    PresetDateTime saveTime_;
    std::string savedPath_;
};

}  // namespace qv
