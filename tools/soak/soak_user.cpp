/*
 * Plays a random user against the link engine and checks the engine's jobs against the virtual
 * processor. Act makes one edit gesture or, when the time has come, one job. Edits pass through
 * Set to the screen and the ledger; jobs first wait for the link to settle, then pass through Ask,
 * which counts the outcome and snapshots the processor's own changes so that the comparison
 * afterwards can leave those slots out. Pauses go through Sleep, which keeps the screen's posted
 * refreshes handled on this thread.
 */
#include "tools/soak/soak_user.h"

#include <algorithm>
#include <ostream>
#include <thread>

#include "presets/preset_file.h"

namespace qv::soak {
namespace {

constexpr int kValueCeiling = 4000;
// A drag moves its slots every tick: 40 changes a second to each.
constexpr int kDragTickMs = 25;
// A wiggle swings a few times, with pauses that straddle the replies' latency and the write wait.
constexpr int kWiggleSwingsMin = 2;
constexpr int kWiggleSwingsMax = 6;
constexpr int kWigglePauseMinMs = 20;
constexpr int kWigglePauseMaxMs = 350;
// The user's pauses are slept in steps, handling the link's refreshes in between.
constexpr int kSleepStepMs = 10;
constexpr auto kSettleLimit = std::chrono::seconds(60);
// Both limits turn a stuck link into a count instead of an endless wait. A recall or load settles
// before and after its job, so it can hold the user's thread for about 60 + 180 + 60 = 300
// seconds.
constexpr auto kJobLimit = std::chrono::seconds(180);

// Slots the user never writes: the model code and the current mode (the processor keeps them),
// the mode command (the jobs' own) and the keep-alive (the link's own).
bool IsUserSlot(int slot) {
    return slot != kSlotIdentity && slot != kSlotCurrentMode && slot != kSlotModeCommand &&
           slot != kSlotKeepAlive;
}

// Slots whose values the processor and the program's table must agree on after a full read:
// all but the mode command (the recall job clears the program's copy) and the keep-alive (the
// link writes it without storing it).
bool IsComparedSlot(int slot) {
    return slot != kSlotModeCommand && slot != kSlotKeepAlive;
}

}  // namespace

SoakUser::SoakUser(LinkEngine& engine, LinkContext& link, VirtualProcessor& sim, SoakHost& host,
                   SoakScreen& screen, WriteLedger& ledger, LivenessWatch& watch,
                   std::uint32_t seed, std::ostream& log, bool verbose)
    : engine_(engine),
      link_(link),
      sim_(sim),
      host_(host),
      screen_(screen),
      ledger_(ledger),
      watch_(watch),
      log_(log),
      verbose_(verbose),
      random_(seed ^ 0x5EEDu) {
    for (int s = 0; s < kSlotCount; ++s) {
        if (IsUserSlot(s)) slots_.push_back(s);
    }
    // Draws from random_, so the generator must be seeded by then.
    nextJob_ = Clock::now() + std::chrono::seconds(Between(8, 15));
}

// Both ends are included and low must not exceed high, which is why index draws pass size() - 1
// and need a non-empty list.
int SoakUser::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

int SoakUser::RandomSlot() {
    return slots_[static_cast<std::size_t>(Between(0, static_cast<int>(slots_.size()) - 1))];
}

// Steps from the program's table, not the processor, so a drag goes on from its own last value
// even while that is unwritten. At 3990 a step of 25 gives 4000, at 10 a step of -25 gives 0, and
// a slot holding more than the ceiling counts as 4000.
std::uint16_t SoakUser::NextValue(int slot, int step) {
    const int now = std::min<int>(link_.table[slot].Low16(), kValueCeiling);
    return static_cast<std::uint16_t>(std::clamp(now + step, 0, kValueCeiling));
}

// Refreshes are handled before the time is tested, so even a zero pause handles them once, and a
// longer one does so again at its end.
void SoakUser::Sleep(int ms) const {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        screen_.HandlePosted();
        const auto left = end - Clock::now();
        if (left <= Clock::duration::zero()) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(
            left, std::chrono::milliseconds(kSleepStepMs)));
    }
}

void SoakUser::Set(int slot, std::uint16_t value) {
    screen_.UserSet(slot, value);
    ledger_.Set(slot, value);
    // Only edits move this time; what a job writes does not.
    lastEdit_ = Clock::now();
}

void SoakUser::Act() {
    if (Clock::now() >= nextJob_) {
        RunJob();
        // Counted from the end of the job, so a slow or skipped one is still followed by 10 to 25
        // seconds of editing.
        nextJob_ = Clock::now() + std::chrono::seconds(Between(10, 25));
        return;
    }
    // Out of ten draws, 0 to 4 drag, 5 to 7 wiggle, and 8 and 9 type a single value.
    const int pick = Between(0, 9);
    if (pick < 5) {
        Drag();
    } else if (pick < 8) {
        Wiggle();
    } else {
        Type();
    }
    Sleep(Between(20, 400));
}

void SoakUser::Drag() {
    std::vector<int> dragged(static_cast<std::size_t>(Between(1, 4)));
    // The same slot may be drawn twice; it then takes two steps a tick, possibly in opposite
    // directions.
    for (int& slot : dragged) slot = RandomSlot();
    std::vector<int> direction;
    // The direction holds for the whole drag, so a long one can run into 0 or the ceiling and go
    // on writing that same value.
    for (std::size_t i = 0; i < dragged.size(); ++i) direction.push_back(Between(0, 1) ? 1 : -1);
    const int ticks = Between(10, 120);
    for (int t = 0; t < ticks; ++t) {
        for (std::size_t i = 0; i < dragged.size(); ++i) {
            Set(dragged[i], NextValue(dragged[i], direction[i] * Between(1, 25)));
        }
        Sleep(kDragTickMs);
    }
}

// A to B and back, and again: a late echo of the older of two equal values must not pass for
// the newer one's confirmation.
void SoakUser::Wiggle() {
    const int slot = RandomSlot();
    const std::uint16_t a = NextValue(slot, 0);
    // The neighbour lies above, except at the ceiling, where 4000 pairs with 3999 to stay in
    // range.
    const auto b = static_cast<std::uint16_t>(a < kValueCeiling ? a + 1 : a - 1);
    const int swings = Between(kWiggleSwingsMin, kWiggleSwingsMax);
    for (int k = 0; k < swings; ++k) {
        // Starting with b makes the first swing a real change. Two swings write b, a and end on
        // the starting value; three write b, a, b and end beside it.
        Set(slot, k % 2 == 0 ? b : a);
        Sleep(Between(kWigglePauseMinMs, kWigglePauseMaxMs));
    }
}

void SoakUser::Type() {
    Set(RandomSlot(), static_cast<std::uint16_t>(Between(0, kValueCeiling)));
}

// Compares counts, not values, so a slot the processor changed and then changed back is still
// reported.
bool SoakUser::ChangedOnItsOwn(int slot,
                               const std::array<std::uint32_t, kSlotCount>& before) const {
    return ledger_.OwnChanges()[static_cast<std::size_t>(slot)] !=
           before[static_cast<std::size_t>(slot)];
}

bool SoakUser::WaitSettled(std::chrono::milliseconds limit) const {
    const auto end = Clock::now() + limit;
    // Settled is tested before the deadline, so a link with nothing pending succeeds even with a
    // limit of zero. An empty queue is not enough while the link is down.
    while (!(watch_.Up() && ledger_.PendingCount() == 0)) {
        if (Clock::now() >= end) return false;
        Sleep(10);
    }
    return true;
}

void SoakUser::RunJob() {
    // The user waits for the edits to be written before going to the mode window.
    if (!WaitSettled(kSettleLimit)) {
        ++jobs_.skipped;
        return;
    }
    // The turn advances only here, so a job skipped above is tried again next time. Save comes
    // first in the cycle because Load needs a saved preset.
    switch (jobTurn_++ % 4) {
        case 0:
            Save();
            break;
        case 1:
            Store();
            break;
        case 2:
            Recall();
            break;
        default:
            Load();
            break;
    }
}

std::optional<JobOutcome> SoakUser::Ask(const JobRequest& request) {
    ++jobs_.asked;
    // Taken before the request, so that changes the processor makes while the job runs are seen as
    // its own.
    ownAtJob_ = ledger_.OwnChanges();
    // Read before the request too; otherwise an outcome told quickly could already be counted and
    // the wait would look for the one after it.
    const std::size_t index = host_.OutcomeCount();
    engine_.RequestJob(request);
    std::optional<JobOutcome> outcome = host_.WaitForOutcome(
        index, std::chrono::duration_cast<std::chrono::milliseconds>(kJobLimit));
    if (!outcome) {
        ++jobs_.hung;
        log_ << "job " << static_cast<int>(request.job) << " told no outcome in time\n";
    } else if (!outcome->Done()) {
        ++jobs_.failed;
        if (verbose_) {
            log_ << "job " << static_cast<int>(request.job) << " not done (result "
                 << static_cast<int>(outcome->result) << ")\n";
        }
    }
    return outcome;
}

// Callers return right after reporting, so one job adds at most one mismatch however many slots
// differ.
void SoakUser::Mismatch(const std::string& what) {
    ++jobs_.mismatched;
    log_ << what << '\n';
}

void SoakUser::Save() {
    // The names go from soak-0 to soak-3. With four saved, 4 % 4 gives soak-0 again and the list
    // stops growing, so later saves reuse that name.
    const std::string name = "soak-" + std::to_string(saved_.size() % 4);
    const std::optional<JobOutcome> outcome = Ask(JobRequest::SavePreset(name));
    if (!outcome || !outcome->Done()) return;
    const SlotValues held = sim_.Values();
    PresetFile file;
    if (file.ReadPresetFile(outcome->savedPath) != PresetResult::kOk) {
        Mismatch("the saved preset " + outcome->savedPath + " cannot be read");
        return;
    }
    for (int s = 0; s < kSlotCount; ++s) {
        const auto value = static_cast<std::uint16_t>(file.Values()[static_cast<std::size_t>(s)]);
        if (IsComparedSlot(s) && !ChangedOnItsOwn(s, ownAtJob_) &&
            value != held[static_cast<std::size_t>(s)]) {
            Mismatch("saved preset: slot " + std::to_string(s) + " is " + std::to_string(value) +
                     ", the processor holds " + std::to_string(held[static_cast<std::size_t>(s)]));
            return;
        }
    }
    // Reached only when the file matched, so a new name becomes available to Load after a good
    // check.
    if (std::find(saved_.begin(), saved_.end(), name) == saved_.end()) saved_.push_back(name);
}

void SoakUser::Load() {
    if (saved_.empty()) return;
    const std::string name =
        saved_[static_cast<std::size_t>(Between(0, static_cast<int>(saved_.size()) - 1))];
    PresetFile file;
    if (file.LoadPreset(name) != PresetResult::kOk) {
        Mismatch("the preset " + name + " cannot be read before its load");
        return;
    }
    for (int s = 0; s < kSlotCount; ++s) {
        // Must come before the request: the ledger reports any value the processor takes in that
        // was neither set nor allowed.
        ledger_.Allow(s, static_cast<std::uint16_t>(file.Values()[static_cast<std::size_t>(s)]));
    }
    const std::optional<JobOutcome> outcome = Ask(JobRequest::LoadPreset(name));
    // Whatever came of it, the user now works on from what the processor holds.
    TakeProcessorState();
    if (!outcome || !outcome->Done()) return;
    const SlotValues held = sim_.Values();
    for (int s = 1; s < kSlotCount - 1; ++s) {
        // Leaves out the model code and current mode, which the processor keeps whatever the file
        // says.
        if (!IsUserSlot(s) || ChangedOnItsOwn(s, ownAtJob_)) continue;
        const auto value = static_cast<std::uint16_t>(file.Values()[static_cast<std::size_t>(s)]);
        if (value != held[static_cast<std::size_t>(s)]) {
            Mismatch("loaded preset: slot " + std::to_string(s) + " should be " +
                     std::to_string(value) + ", the processor holds " +
                     std::to_string(held[static_cast<std::size_t>(s)]));
            return;
        }
    }
}

void SoakUser::Store() {
    // Stores go to modes 1 to 3 only, while Recall draws from 1 to 6, so modes 4 to 6 are recalled
    // without this user ever storing them.
    const int mode = Between(1, 3);
    const std::optional<JobOutcome> outcome = Ask(JobRequest::StoreMode(mode));
    if (!outcome || !outcome->Done()) return;
    for (int s = 0; s < kSlotCount; ++s) {
        if (IsComparedSlot(s) && !ChangedOnItsOwn(s, ownAtJob_) &&
            sim_.MemoryValue(mode, s) != sim_.Value(s)) {
            Mismatch("stored mode " + std::to_string(mode) + ": slot " + std::to_string(s) +
                     " holds " + std::to_string(sim_.MemoryValue(mode, s)) +
                     ", the current settings " + std::to_string(sim_.Value(s)));
            return;
        }
    }
}

void SoakUser::Recall() {
    const int mode = Between(1, 6);
    const std::optional<JobOutcome> outcome = Ask(JobRequest::RecallMode(mode));
    // Done before the outcome is looked at, since a recall that failed or hung may still have
    // changed the processor.
    TakeProcessorState();
    if (!outcome || !outcome->Done()) return;
    if (sim_.CurrentMode() != mode) {
        Mismatch("recall of mode " + std::to_string(mode) + " left mode " +
                 std::to_string(sim_.CurrentMode()) + " current");
        return;
    }
    const SlotValues held = sim_.Values();
    for (int s = 0; s < kSlotCount; ++s) {
        // A pending slot holds a value still to be written, so its difference from the processor
        // is no mismatch.
        if (IsComparedSlot(s) && !link_.table[s].IsPending() && !ChangedOnItsOwn(s, ownAtJob_) &&
            link_.table[s].Low16() != held[static_cast<std::size_t>(s)]) {
            Mismatch("after the recall of mode " + std::to_string(mode) + " the program shows " +
                     std::to_string(link_.table[s].Low16()) + " in slot " + std::to_string(s) +
                     ", the processor holds " + std::to_string(held[static_cast<std::size_t>(s)]));
            return;
        }
    }
}

void SoakUser::TakeProcessorState() {
    // What the job left to write goes out first; then the processor holds the user's state.
    WaitSettled(kSettleLimit);
    // Runs even when the wait timed out; the ledger then adopts whatever the processor holds at
    // that moment.
    ledger_.TakeProcessorState(sim_.Values());
}

}  // namespace qv::soak
