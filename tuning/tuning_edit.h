#pragma once

// Named settings written onto the processor's slot values: "out1.band3.gain = -2.5dB" from a
// command line or a tuning text becomes the slot values it stands for. Every assignment is read
// before anything is kept, so a command either takes all of its values or none.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tuning/setting_values.h"

namespace qv::tuning {

// One "NAME = VALUE" of a command line or a tuning text.
struct Assignment {
    std::string name;
    std::string value;
    int line = 0;  // its line in a tuning text; 0 on a command line
};

struct EditOptions {
    // A value between two allowed ones takes the nearer one (and says so) rather than being
    // refused.
    bool snap = false;
    // The values go to a processor: the lines of the processor's own state (its identity, the
    // notch points in use, the clear command, the keep-alive) are left out and listed.
    bool toProcessor = false;
};

// Something said about one assignment: its line (0 on a command line) and the sentence, which
// starts with the setting's name.
struct EditNote {
    int line = 0;
    std::string text;
};

struct EditResult {
    bool ok = false;
    std::vector<EditNote> problems;  // why assignments were refused (then nothing is kept)
    std::vector<EditNote> snaps;     // values moved onto the ladder
    std::vector<EditNote> skipped;   // state lines not sent to a processor
    TuningValues values{};           // the values after the assignments, when ok
    std::vector<bool> assigned;      // by setting index: named by an assignment (or its group)
};

// The assignments applied in order onto `before`. "joint = on" makes output 2 (and the routes
// into it) follow output 1 afterwards, as the "Joint" switch does: what the assignments set on
// either side goes to both, and everything else of output 1 is copied to output 2; setting the
// two sides to different values is refused. "joint = off" changes nothing.
EditResult ApplyAssignments(std::span<const Assignment> assignments, const TuningValues& before,
                            EditOptions options = {});

// The slots whose values differ, in slot order, with their new values.
std::vector<std::pair<int, std::int32_t>> ChangedSlots(const TuningValues& before,
                                                       const TuningValues& after);

}  // namespace qv::tuning
