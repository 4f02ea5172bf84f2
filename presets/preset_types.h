#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv {

// Every preset holds the processor's complete parameter table (kSlotCount of params/slot_map.h,
// which this module may not use; the link, which uses both, asserts that the two agree).
inline constexpr std::size_t kPresetValueCount = 275;

// The preset file extension; a name that already ends with it is taken as a file name.
inline constexpr const char* kPresetExtension = ".keb";

// Outcome of a preset file operation. The numbers are part of the program's vocabulary (the
// headless client returns them as its exit status), so they never change.
enum class PresetResult : std::uint8_t {
    kOk = 0,
    kEmptyName = 2,
    kCannotOpen = 4,        // the file cannot be opened (or read) for reading
    kCannotCreate = 5,      // the file cannot be created, written or removed
    kChecksumMismatch = 6,  // checksum differs, or the file is damaged or foreign
};

std::ostream& operator<<(std::ostream& out, PresetResult result);

// A local date and time as a preset file stores it; day of week and milliseconds are not kept.
struct PresetDateTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;

    bool operator==(const PresetDateTime&) const = default;
};

// The current local time.
PresetDateTime LocalPresetDateTime();

// True when the name ends with ".keb" (case-sensitive). The listing takes exactly these files,
// so every name a save, load, existence test or delete turns into a path can be listed.
bool HasPresetExtension(std::string_view name);

// The name with ".keb" appended unless it already ends with it: "Live.kebab" becomes
// "Live.kebab.keb", "Show.KEB" becomes "Show.KEB.keb".
std::string AddPresetExtension(const std::string& name);

}  // namespace qv
