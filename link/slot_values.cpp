#include "link/slot_values.h"

namespace qv {

void StoreEdit(Slot& slot, std::int32_t value) {
    slot.edits.fetch_add(1);
    slot.value = value;
    slot.pending = 1;
    slot.edits.fetch_add(1);
}

bool TakeReported(Slot& slot, std::uint16_t value) {
    slot.held = value;
    const std::uint32_t editsBefore = slot.edits.load();
    if ((editsBefore & 1U) != 0 || slot.IsPending()) return false;
    std::int32_t before = slot.value.load();
    const auto reported = static_cast<std::int32_t>(value);
    if (before == reported) return false;
    if (!slot.value.compare_exchange_strong(before, reported)) return false;
    // An edit that began after the checks may have stored its value before the exchange, which
    // then replaced it: the edit's value goes back in unless the edit has stored it again since.
    if (slot.edits.load() != editsBefore) {
        std::int32_t expected = reported;
        slot.value.compare_exchange_strong(expected, before);
        return false;
    }
    return true;
}

}  // namespace qv
