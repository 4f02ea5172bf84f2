#pragma once

#include <cstdint>
#include <optional>

namespace qv {

// The program's settings as its two settings files keep them: every key, what it means and what
// counts when it is absent are written here and nowhere else. Each key lives in the section named
// after the application, in the data folder's file or, where that has none, in the user folder's.
// Every reading goes to the files afresh, so the link, the windows and a second copy of the
// program all see a change at once. A value that is not a plain decimal integer counts as absent,
// so a damaged file leaves the program on its defaults; a write changes only its own key.
class Settings {
  public:
    // The stored link type of USB, the link when none is stored (the link's own name for it is
    // tied to this one where both are seen). 2 is the network, 3 Bluetooth, any other serial COM.
    static constexpr std::int32_t kLinkUsb = 1;

    // The language the user chose (0 simplified Chinese, 1 traditional Chinese, 2 English), as
    // stored; nothing when none is stored, and the system locale decides.
    std::optional<std::int32_t> Language() const;
    // True when the language was stored in one of the two places.
    bool SetLanguage(std::int32_t language);

    // The link type for this start: USB when none is stored.
    std::int32_t LinkType() const;
    // The serial bit rate stored; nothing when none (or a value of 0 or less) is: the bit rate in
    // force stays.
    std::optional<std::int32_t> BitRate() const;
    // Stores the link type and the bit rate for the next start; true when both were stored.
    bool SetLink(std::int32_t linkType, std::int32_t bitRate);
};

}  // namespace qv
