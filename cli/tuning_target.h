#pragma once

// Where the named-setting commands read and change a tuning: a preset file (rewritten in one
// step) or the processor on the link (each write confirmed).

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tuning/setting_values.h"
#include "tuning/tuning_edit.h"

namespace CLI {
class App;
}

namespace qv {

struct CliContext;
struct DeviceOptions;

struct TuningTarget {
    std::string preset;  // empty: the processor
    const DeviceOptions& device;

    bool IsProcessor() const { return preset.empty(); }
    // "Hall.keb", or "the processor on sim".
    std::string Label() const;
};

// All slot values of the target. 0 or an exit status, with its reason on the error stream.
int ReadTarget(const TuningTarget& target, tuning::TuningValues& values, CliContext& context);

// Makes the new values from the target's values: 0 to keep them, or an exit status to change
// nothing.
using TuningChange =
    std::function<int(const tuning::TuningValues& before, tuning::TuningValues& after)>;

// Reads the target, lets `change` make the new values and writes the slots that differ: a preset
// is rewritten in one step (not at all when nothing differs), a processor gets the writes and
// confirms each. 0 or an exit status.
int ChangeTarget(const TuningTarget& target, const TuningChange& change, CliContext& context);

// A preset and a link are two places; naming both is refused (with the usage status).
bool RefuseTwoTargets(const CLI::App& app, const std::string& preset, CliContext& context);

// Notes about a command line (`source` empty) or a tuning text, one line each:
// "qv418n-cli: site.txt:12: out1.band3.freq: ...".
void PrintEditNotes(const std::vector<tuning::EditNote>& notes, const std::string& source,
                    std::ostream& err);

// Values as the device commands and preset files hold them, and back.
tuning::TuningValues ToTuningValues(const std::vector<std::int32_t>& values);

}  // namespace qv
