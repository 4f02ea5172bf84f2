#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/link_context.h"
#include "sim/faults.h"
#include "sim/processor_defaults.h"

namespace qv::soak {

// What the user wrote, what became of it, and what reached the processor.
//
// Every user write goes through Set, which calls the program's own SetParam. The link reports a
// confirmed slot and a slot it gave up (LinkContext's writeConfirmed and writeGivenUp); the
// virtual processor reports every write it takes in. From these the ledger tells, per slot,
// whether the user's last value is confirmed, reported as given up, still on its way or lost,
// and whether the processor was ever sent a value the user did not make.
class WriteLedger {
  public:
    struct Counts {
        std::uint64_t made = 0;        // user writes
        std::uint64_t superseded = 0;  // replaced by a later value before their fate was known
        std::uint64_t confirmed = 0;   // the processor confirmed the user's last value
        std::uint64_t givenUp = 0;     // the link reported the user's last value as given up
        // Neither, and the processor holds something else; or given up, and the program shows
        // something else than the processor holds.
        std::uint64_t lost = 0;
        std::uint64_t unmade = 0;      // values the processor took in that nobody made
    };

    // `clamps`: slots the processor keeps at or below a limit; a user's value above it counts as
    // held when the processor holds the limit.
    explicit WriteLedger(LinkContext& link, std::vector<ClampLimit> clamps = {});

    // The user sets a slot (user thread).
    void Set(int slot, std::int32_t value);
    // The processor's state becomes the user's (after a recall or a preset load the user asked
    // for): every slot's expected value is what the processor holds now.
    void TakeProcessorState(const SlotValues& processor);
    // Values a device job will write for the user (a preset load).
    void Allow(int slot, std::uint16_t value);

    // Link side: the slot's write was confirmed (receive thread) or given up (link thread).
    void OnConfirmed(int slot);
    void OnGivenUp(int slot);
    // Processor side: it took in a write of `value` to `slot`.
    void OnProcessorWrite(int slot, std::uint16_t value);
    // Processor side: it changed `slot` to `value` on its own. The user's last value there no
    // longer has to reach the processor, and the program may write the processor's value back.
    void OnOwnChange(int slot, std::uint16_t value);
    // How often the processor changed each slot on its own, so far.
    std::array<std::uint32_t, kSlotCount> OwnChanges() const;

    // Compares the processor with the user's values. A slot whose write is no longer pending
    // in the program, was not reported as given up and whose value the processor does not hold
    // is lost; while running (final = false) a slot is counted only when it was already suspect
    // at the previous check, so a report in flight is not mistaken for a loss. With final set,
    // a slot still pending counts as unsettled, and a slot given up is lost when the program
    // shows another value than the processor holds. Returns the findings of this check as lines.
    std::vector<std::string> Check(const SlotValues& processor, bool final);

    // Slots the program still has to write.
    int PendingCount() const;
    // Slots whose last value is still waiting for its fate at the final check.
    int Unsettled() const;
    Counts GetCounts() const;

  private:
    void CheckGivenUp(int slot, std::uint16_t held, std::vector<std::string>& findings);

    enum class Fate : std::uint8_t { kNone, kOpen, kConfirmed, kGivenUp, kLost };
    struct Entry {
        Fate fate = Fate::kNone;
        std::uint16_t expected = 0;
        bool byUser = true;  // false: taken from the processor's state
        bool suspect = false;
    };

    // What the processor holds once it took the user's value for `slot`.
    std::uint16_t HeldFor(int slot, const Entry& e) const;

    LinkContext& link_;
    const std::vector<ClampLimit> clamps_;
    mutable std::mutex lock_;
    std::array<Entry, kSlotCount> entries_{};
    // Every value the user (or a job for the user) ever put in each slot.
    std::unique_ptr<std::array<std::bitset<65536>, kSlotCount>> made_;
    Counts counts_;
    std::array<std::uint32_t, kSlotCount> ownChanges_{};
    int unsettled_ = 0;
    std::vector<std::string> unmadeSeen_;
};

}  // namespace qv::soak
