#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "sim/processor_defaults.h"
#include "tools/soak/soak_screen.h"

namespace qv::soak {

// A shown slot whose control shows another value than the processor holds (or none at all).
struct Divergence {
    int slot = 0;
    std::optional<std::uint16_t> shown;
    std::uint16_t held = 0;

    bool operator==(const Divergence&) const = default;
};

// Every slot a page or fader shows whose shown value differs from what the processor holds,
// pending and given-up slots included.
std::vector<Divergence> FindDivergences(const ShownValues& shown, const SlotValues& held);

// The judge of the rule that, once the user stops editing and the link is up, every slot the
// program shows equals what the processor holds within a bounded time. Runs on the user's
// thread: while it waits it handles the link's refreshes as the program's window would.
class ConvergenceJudge {
  public:
    enum class Verdict { kConverged, kDiverged, kInterrupted };
    struct Summary {
        int checks = 0;
        int converged = 0;
        int interrupted = 0;  // the link went down before the check could end
        int diverged = 0;     // slots found different when a check's time ran out, over all checks
        double longestSeconds = 0;  // the longest time to convergence
    };

    ConvergenceJudge(SoakScreen& screen, std::function<SlotValues()> processor, std::ostream& log);

    // The user has stopped editing and the link is up, both since `since`. Waits until `since` +
    // `limit` for an instant at which every shown slot shows what the processor holds; the time
    // from `since` to that instant is the time to convergence. When the time runs out, every
    // slot still different is counted and told. `stillUp` false ends the check as interrupted
    // (a link that is down may show old values).
    Verdict Check(const std::string& when, std::chrono::steady_clock::time_point since,
                  std::chrono::milliseconds limit, const std::function<bool()>& stillUp);

    Summary GetSummary() const { return summary_; }

  private:
    void Tell(const std::string& when, const std::vector<Divergence>& found);

    SoakScreen& screen_;
    std::function<SlotValues()> processor_;
    std::ostream& log_;
    Summary summary_;
};

}  // namespace qv::soak
