#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <optional>

#include "link/link_context.h"

namespace qv::soak {

// What the program shows, per slot: nothing for a slot no control has shown yet.
using ShownValues = std::array<std::optional<std::uint16_t>, kSlotCount>;

// The screen of the soak's program, kept the way the desktop program keeps its controls: a user
// edit moves the control at once; the link's refresh of a slot is posted, and the control shows
// the slot's value in the table at the moment the refresh is handled on the user's thread. Only
// the slots a page or fader shows are kept.
class SoakScreen {
  public:
    explicit SoakScreen(const LinkContext& link) : link_(link) {}

    // The link posted a refresh of `slot` (any thread).
    void Posted(int slot);
    // The user moved the slot's control to `value` (user thread).
    void UserSet(int slot, std::uint16_t value);
    // Handles the refreshes posted so far (user thread).
    void HandlePosted();

    ShownValues Shown() const;

  private:
    const LinkContext& link_;
    mutable std::mutex lock_;
    std::bitset<kSlotCount> posted_;
    ShownValues shown_{};
};

}  // namespace qv::soak
