#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "link/link_context.h"
#include "link/link_engine.h"
#include "sim/virtual_processor.h"
#include "tools/soak/liveness_watch.h"
#include "tools/soak/soak_host.h"
#include "tools/soak/soak_screen.h"
#include "tools/soak/write_ledger.h"

namespace qv::soak {

// A sound engineer at the desk: drags a fader or a point of the response graph (dozens of
// changes a second to a few slots), wiggles a control back and forth between two neighbouring
// values, types single values here and there, and now and then saves and loads a preset, stores
// and recalls a mode. Each device job is checked against the processor when it reports success;
// slots the processor changed on its own meanwhile are left out of that check. The user's thread
// is the program's window thread too: between actions it handles the link's refreshes.
class SoakUser {
  public:
    struct JobCounts {
        int asked = 0;
        int failed = 0;      // reported as not done (refused, failed, link lost)
        int mismatched = 0;  // reported done, but the processor or the file says otherwise
        int hung = 0;        // no outcome in time
        int skipped = 0;     // the link did not settle for it
    };

    SoakUser(LinkEngine& engine, LinkContext& link, VirtualProcessor& sim, SoakHost& host,
             SoakScreen& screen, WriteLedger& ledger, LivenessWatch& watch, std::uint32_t seed,
             std::ostream& log, bool verbose);

    // One action (an edit, a drag or, when one is due, a job), then a short pause.
    void Act();
    // Waits (bounded) until the link is up and nothing is left to write.
    bool WaitSettled(std::chrono::milliseconds limit) const;

    JobCounts Jobs() const { return jobs_; }
    // When the user last edited a value (construction time before the first edit).
    std::chrono::steady_clock::time_point LastEdit() const { return lastEdit_; }

  private:
    using Clock = std::chrono::steady_clock;

    // Every edit: the control moves, the program's SetParam stores and marks the value.
    void Set(int slot, std::uint16_t value);
    void Drag();
    void Wiggle();
    void Type();
    void RunJob();
    // Asks for the job and waits for its outcome; nothing when it did not come in time.
    std::optional<JobOutcome> Ask(const JobRequest& request);
    void Save();
    void Load();
    void Store();
    void Recall();
    // The processor's state is the user's after a recall or load.
    void TakeProcessorState();
    void Mismatch(const std::string& what);
    // True when the processor changed the slot on its own since `before` was taken.
    bool ChangedOnItsOwn(int slot, const std::array<std::uint32_t, kSlotCount>& before) const;

    int RandomSlot();
    int Between(int low, int high);
    std::uint16_t NextValue(int slot, int step);
    void Sleep(int ms) const;

    LinkEngine& engine_;
    LinkContext& link_;
    VirtualProcessor& sim_;
    SoakHost& host_;
    SoakScreen& screen_;
    WriteLedger& ledger_;
    LivenessWatch& watch_;
    std::ostream& log_;
    const bool verbose_;

    std::mt19937 random_;
    std::vector<int> slots_;  // the slots a user edits
    Clock::time_point nextJob_;
    int jobTurn_ = 0;
    std::vector<std::string> saved_;  // presets saved so far
    // The processor's own changes per slot when the job under way was asked for.
    std::array<std::uint32_t, kSlotCount> ownAtJob_{};
    JobCounts jobs_;
    Clock::time_point lastEdit_ = Clock::now();
};

}  // namespace qv::soak
