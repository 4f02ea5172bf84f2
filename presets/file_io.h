#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

enum class FileReadStatus {
    kOk,
    kMissing,     // no such file (or a folder on the way is missing)
    kUnreadable,  // exists but cannot be opened or read (permissions, a folder, an I/O error)
    kTooLarge,    // longer than the caller's limit; nothing is kept
};

// Reads the whole file into `bytes`, refusing anything longer than maxBytes so a stray huge or
// endless file cannot take the memory.
FileReadStatus ReadFileBytes(const std::string& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes);

// Writes a temporary file in the same folder and renames it over `path`, so readers see either
// the old or the new content. An existing file that the caller may not write is left alone (the
// call fails), and a replaced file keeps its permissions.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Removes a file (never a folder). A file that is already gone counts as removed.
bool RemoveFile(const std::string& path);

}  // namespace qv
