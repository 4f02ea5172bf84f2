#include "tools/soak/write_ledger.h"

#include "link/param_sync.h"

namespace qv::soak {
namespace {

constexpr std::uint16_t kKeepAliveValue = 1;
// The recall job writes 0x600 + n to the mode command slot; a store leaves n there.
constexpr std::uint16_t kRecallCommandBase = 0x600;

std::uint16_t Low16(std::int32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

// Writes the program makes by itself, as the protocol asks: the keep-alive and the mode command.
bool IsProtocolWrite(int slot, std::uint16_t value) {
    if (slot == kSlotKeepAlive && value == kKeepAliveValue) return true;
    return slot == kSlotModeCommand &&
           (value <= kModeCount ||
            (value > kRecallCommandBase && value <= kRecallCommandBase + kModeCount));
}

}  // namespace

WriteLedger::WriteLedger(LinkContext& link, std::vector<ClampLimit> clamps)
    : link_(link),
      clamps_(std::move(clamps)),
      made_(std::make_unique<std::array<std::bitset<65536>, kSlotCount>>()) {}

std::uint16_t WriteLedger::HeldFor(int slot, const Entry& e) const {
    // A value taken from the processor is held as it is (a recalled mode may hold more than a
    // clamp lets a write store).
    return e.byUser ? StoredUnderClamps(clamps_, slot, e.expected) : e.expected;
}

void WriteLedger::Set(int slot, std::int32_t value) {
    std::lock_guard guard(lock_);
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (e.fate == Fate::kOpen) ++counts_.superseded;
    // Under the lock, so the link's reports see the table and the ledger agree.
    SetParam(link_, slot, value);
    e.fate = Fate::kOpen;
    e.expected = Low16(value);
    e.byUser = true;
    e.suspect = false;
    (*made_)[static_cast<std::size_t>(slot)].set(e.expected);
    ++counts_.made;
}

void WriteLedger::TakeProcessorState(const SlotValues& processor) {
    std::lock_guard guard(lock_);
    for (int s = 0; s < kSlotCount; ++s) {
        Entry& e = entries_[static_cast<std::size_t>(s)];
        if (e.fate == Fate::kOpen) ++counts_.superseded;
        if (e.fate == Fate::kNone) continue;
        e.fate = Fate::kConfirmed;
        e.expected = processor[static_cast<std::size_t>(s)];
        e.byUser = false;
        e.suspect = false;
    }
}

void WriteLedger::Allow(int slot, std::uint16_t value) {
    std::lock_guard guard(lock_);
    (*made_)[static_cast<std::size_t>(slot)].set(value);
}

void WriteLedger::OnConfirmed(int slot) {
    std::lock_guard guard(lock_);
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    // A confirmation of an older value leaves the newest one open.
    if (e.fate != Fate::kOpen || link_.table[slot].Low16() != e.expected) return;
    e.fate = Fate::kConfirmed;
    ++counts_.confirmed;
}

void WriteLedger::OnGivenUp(int slot) {
    std::lock_guard guard(lock_);
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (e.fate != Fate::kOpen || link_.table[slot].Low16() != e.expected) return;
    e.fate = Fate::kGivenUp;
    ++counts_.givenUp;
}

void WriteLedger::OnProcessorWrite(int slot, std::uint16_t value) {
    if (!ParamTable::IsSlot(slot) || IsProtocolWrite(slot, value)) return;
    std::lock_guard guard(lock_);
    if ((*made_)[static_cast<std::size_t>(slot)].test(value)) return;
    ++counts_.unmade;
    if (unmadeSeen_.size() < 20) {
        unmadeSeen_.push_back("slot " + std::to_string(slot) + " = " + std::to_string(value));
    }
}

void WriteLedger::OnOwnChange(int slot, std::uint16_t value) {
    if (!ParamTable::IsSlot(slot)) return;
    std::lock_guard guard(lock_);
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (e.fate == Fate::kOpen) ++counts_.superseded;
    e.fate = Fate::kNone;
    e.suspect = false;
    (*made_)[static_cast<std::size_t>(slot)].set(value);
    ++ownChanges_[static_cast<std::size_t>(slot)];
}

std::array<std::uint32_t, kSlotCount> WriteLedger::OwnChanges() const {
    std::lock_guard guard(lock_);
    return ownChanges_;
}

std::vector<std::string> WriteLedger::Check(const SlotValues& processor, bool final) {
    std::vector<std::string> findings;
    std::lock_guard guard(lock_);
    unsettled_ = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        Entry& e = entries_[static_cast<std::size_t>(s)];
        if (e.fate == Fate::kGivenUp && final) {
            CheckGivenUp(s, processor[static_cast<std::size_t>(s)], findings);
            continue;
        }
        if (e.fate == Fate::kNone || e.fate == Fate::kGivenUp || e.fate == Fate::kLost) continue;
        const std::uint16_t held = processor[static_cast<std::size_t>(s)];
        const std::uint16_t expected = HeldFor(s, e);
        const bool pending = link_.table[s].IsPending();
        if (held == expected && (!pending || final)) {
            if (final && e.fate == Fate::kOpen) {
                // Held, though its confirmation never arrived (the reply was lost): not lost.
                e.fate = Fate::kConfirmed;
                ++counts_.confirmed;
            }
            e.suspect = false;
            continue;
        }
        if (pending) {
            if (final) {
                ++unsettled_;
                findings.push_back("slot " + std::to_string(s) + " still pending with " +
                                   std::to_string(e.expected));
            }
            continue;
        }
        if (held == expected) continue;
        if (!final && !e.suspect) {
            e.suspect = true;
            continue;
        }
        findings.push_back("slot " + std::to_string(s) + " lost: the user set " +
                           std::to_string(e.expected) + ", the processor holds " +
                           std::to_string(held));
        e.fate = Fate::kLost;
        ++counts_.lost;
    }
    for (const std::string& unmade : unmadeSeen_) {
        findings.push_back("the processor took in a value nobody made: " + unmade);
    }
    unmadeSeen_.clear();
    return findings;
}

// A write given up leaves the user's value where it went, but the program must show what the
// processor holds; if it does not, the user's view of the slot is lost.
void WriteLedger::CheckGivenUp(int slot, std::uint16_t held, std::vector<std::string>& findings) {
    const Slot& shown = link_.table[slot];
    if (shown.IsPending() || shown.Low16() == held) return;
    findings.push_back("slot " + std::to_string(slot) + " lost: given up, the program shows " +
                       std::to_string(shown.Low16()) + ", the processor holds " +
                       std::to_string(held));
    entries_[static_cast<std::size_t>(slot)].fate = Fate::kLost;
    ++counts_.lost;
}

int WriteLedger::PendingCount() const {
    int pending = 0;
    for (int s = 0; s < kSlotCount; ++s) pending += link_.table[s].IsPending() ? 1 : 0;
    return pending;
}

int WriteLedger::Unsettled() const {
    std::lock_guard guard(lock_);
    return unsettled_;
}

WriteLedger::Counts WriteLedger::GetCounts() const {
    std::lock_guard guard(lock_);
    return counts_;
}

}  // namespace qv::soak
