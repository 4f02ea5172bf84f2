/*
 * Keeps the value last displayed per visible slot: an edit lands at once, while a refresh only
 * sets a bit that the next HandlePosted trades for the table's value, all under one mutex.
 */
#include "tools/soak/soak_screen.h"

#include "params/page_items.h"

namespace qv::soak {
namespace {

// The range test also guards the callers' array index and bitset set, which throws on a position
// out of range.
bool IsShown(int slot) {
    return ParamTable::IsSlot(slot) && TargetForSlot(slot).kind != SlotTarget::Kind::None;
}

}  // namespace

void SoakScreen::Posted(int slot) {
    if (!IsShown(slot)) return;
    std::lock_guard guard(lock_);
    posted_.set(static_cast<std::size_t>(slot));
}

void SoakScreen::UserSet(int slot, std::uint16_t value) {
    if (!IsShown(slot)) return;
    std::lock_guard guard(lock_);
    shown_[static_cast<std::size_t>(slot)] = value;
}

void SoakScreen::HandlePosted() {
    std::lock_guard guard(lock_);
    // Refreshes of one slot waiting together show the same value: the table's at this moment.
    for (int s = 0; s < kSlotCount; ++s) {
        if (!posted_.test(static_cast<std::size_t>(s))) continue;
        shown_[static_cast<std::size_t>(s)] = link_.table[s].Low16();
    }
    posted_.reset();
}

ShownValues SoakScreen::Shown() const {
    std::lock_guard guard(lock_);
    return shown_;
}

}  // namespace qv::soak
