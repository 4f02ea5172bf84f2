/*
 * Keeps mode names in fixed arrays of atomic characters, so one thread can store a name while
 * another reads it without a lock. A reader that overlaps a store may see a mix of old and new
 * characters.
 */
#include "link/mode_names.h"

namespace qv {

bool ModeNames::Store(int mode, std::span<const char16_t> name) {
    if (!IsMode(mode)) return false;
    Entry& e = entries_[static_cast<std::size_t>(mode - 1)];
    for (std::size_t i = 0; i < kModeNameLength; ++i) {
        // Short names are padded with NULs and long ones cut at 25; a full-length name has no NUL,
        // so Name stops at the array's end.
        e.text[i].store(i < name.size() ? name[i] : u'\0', std::memory_order_relaxed);
    }
    // Set after the relaxed character stores, so a thread that sees the mark also sees the text.
    e.received = 1;
    changed = 1;
    return true;
}

std::u16string ModeNames::Name(int mode) const {
    std::u16string out;
    if (!IsMode(mode)) return out;
    for (const auto& c : entries_[static_cast<std::size_t>(mode - 1)].text) {
        const char16_t ch = c.load(std::memory_order_relaxed);
        if (ch == u'\0') break;
        out.push_back(ch);
    }
    return out;
}

std::string ModeNames::NameUtf8(int mode) const {
    // The processor sends one byte per character, so every unit is below 0x100.
    std::string out;
    for (const char16_t ch : Name(mode)) {
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            // Two-byte form: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return out;
}

bool ModeNames::Received(int mode) const {
    return IsMode(mode) && entries_[static_cast<std::size_t>(mode - 1)].received != 0;
}

void ModeNames::ClearReceived(int mode) {
    if (IsMode(mode)) entries_[static_cast<std::size_t>(mode - 1)].received = 0;
}

}  // namespace qv
