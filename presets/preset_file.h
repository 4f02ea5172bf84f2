#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "presets/preset_types.h"

namespace qv {

// One preset file operation: write, read, save, load, delete or find a ".keb" file holding the
// processor's 275 parameter values. Lives on the stack for one operation; the callers read the
// public members afterwards.
class PresetFile {
  public:
    using Values = std::span<const std::int32_t, kPresetValueCount>;

    // Files this program reads are preset sized; nothing longer than this can hold a meaningful
    // table, and refusing it keeps a stray huge file from taking the memory.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    PresetFile();
    virtual ~PresetFile();

    // Writes exactly that file (".keb" appended unless contained): 0, 2 or 5. Only the low 16
    // bits of each value are kept.
    PresetResult WritePresetFile(const std::string& path, Values values);

    // Reads exactly that file (".keb" appended unless contained): 0, 2, 4 or 6. On 0 the header
    // members, m_tmFile and m_pValues hold the file's content. On 6 only the header members and
    // m_tmFile may have changed (when the file held a whole header); m_pValues is kept.
    PresetResult ReadPresetFile(const std::string& path);

    // The in-memory halves of the two operations above: the 1878 file bytes for these values
    // (fresh filler and symbols every time), and the reading of a whole file's bytes (0 or 6).
    std::vector<std::uint8_t> BuildPresetFileBytes(Values values) const;
    PresetResult ReadPresetBytes(std::span<const std::uint8_t> file);

    // Writes into the program's data folder (created when missing), replacing an older file of
    // the name; when that cannot be written, into the user folder. Sets m_strSavedPath.
    PresetResult SavePreset(const std::string& name, Values values);

    // Reads the name as given, else from the data folder, else from the user folder; stops at the
    // first place where the file could be opened.
    PresetResult LoadPreset(const std::string& name);

    // Removes the file as named (relative to the current folder), else the one in the user folder.
    // 2 for an empty name, 5 when a file was found but could not be removed, otherwise 0.
    PresetResult DeletePreset(const std::string& name);

    // 1 when the file exists as named or in the user folder, otherwise 0.
    int PresetExists(const std::string& name);

    std::string m_strExt;
    std::string m_strExt2;  // the extension of an older file kind; nothing uses it
    PresetDateTime m_tmFile;
    // Values of the last successful read: m_nValueCount of them, then 20 zeros.
    std::vector<std::int32_t> m_pValues;
    std::int32_t m_nValueCount = 0;
    std::int32_t m_nExtra1 = 0;  // header words kept for completeness; no caller tests them
    std::int32_t m_nExtra2 = 0;
    std::int32_t m_nDataOffset = 0;
    std::int32_t m_bPassword = 0;  // 1: the preset is password-protected
    std::int32_t m_nExtra3 = 0;
    std::int32_t m_nModel = 0;   // the caller sets it before saving
    PresetDateTime m_tmSave;     // written into the file as its time stamp
    std::string m_strSavedPath;  // folder plus name used by the last SavePreset
};

}  // namespace qv
