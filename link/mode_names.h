#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace qv {

inline constexpr int kModeCount = 6;
inline constexpr std::size_t kModeNameLength = 25;

// The names of the processor's six mode memories, filled by name replies on the receive thread and
// read by the mode window. Each character is stored whole, without a lock.
class ModeNames {
  public:
    // Mode n (1..6) lives in entry n - 1. Returns false for a mode number outside 1..6.
    bool Store(int mode, std::span<const char16_t> name);
    // The name up to its first NUL.
    std::u16string Name(int mode) const;
    std::string NameUtf8(int mode) const;

    bool Received(int mode) const;
    void ClearReceived(int mode);

    // Set when any name arrives; the mode window clears it when it has shown the names.
    std::atomic<std::int32_t> changed{0};

  private:
    struct Entry {
        std::array<std::atomic<char16_t>, kModeNameLength> text{};
        std::atomic<std::int32_t> received{0};
    };
    static bool IsMode(int mode) { return mode >= 1 && mode <= kModeCount; }
    std::array<Entry, kModeCount> entries_{};
};

}  // namespace qv
