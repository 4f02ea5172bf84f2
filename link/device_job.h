#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_table.h"

namespace qv {

// The longer conversations with the processor that the mode window asks for, with their fixed job
// numbers. The link thread runs them one at a time between two service passes, in the order they
// were asked for.
enum class DeviceJob : std::int32_t {
    kSavePreset = 1,  // the processor's data into a PC preset
    kLoadPreset = 2,  // a PC preset into the processor
    kRecallMode = 4,  // one of the processor's six modes becomes the current one
    kStoreMode = 15,  // the current settings into one of the processor's modes
};

// Slot 160's value that asks for a recall of mode n: this plus n.
inline constexpr std::int32_t kRecallModeCommand = 0x600;

// One request for a device job with its own inputs: it carries them from the request to the
// moment its job runs, so no later request and no read from the processor can change them.
struct JobRequest {
    DeviceJob job = DeviceJob::kSavePreset;
    std::string presetName;  // save and load: the preset's name or path
    int mode = 0;            // recall: 1..6, store: 1..3

    static JobRequest SavePreset(std::string name) {
        return {DeviceJob::kSavePreset, std::move(name), 0};
    }
    static JobRequest LoadPreset(std::string name) {
        return {DeviceJob::kLoadPreset, std::move(name), 0};
    }
    static JobRequest RecallMode(int mode) { return {DeviceJob::kRecallMode, {}, mode}; }
    static JobRequest StoreMode(int mode) { return {DeviceJob::kStoreMode, {}, mode}; }

    bool operator==(const JobRequest&) const = default;
};

enum class JobResult {
    kDone,      // the job did its work
    kRefused,   // it did not start its work, for the reason given
    kFailed,    // the processor did not do its part (no acknowledgement, no data)
    kLinkLost,  // the link went down (or was stopped) before the job could end
};

enum class JobRefusal {
    kNone,
    kNoName,      // no preset name was given
    kNoFile,      // the preset was not found or could not be read
    kPassword,    // the preset is protected by a password
    kWrongModel,  // the preset was made for another model
    kModeLocked,  // the processor's current mode may not be read
};

// How a device job ended, told to the host beside the notices the job showed.
struct JobOutcome {
    // The request the job served: which job, for which preset or mode.
    JobRequest request;
    JobResult result = JobResult::kDone;
    JobRefusal refusal = JobRefusal::kNone;
    // A save that worked: the file written, without its extension (the text of its notice).
    std::string savedPath;
    // Every notice the job showed, in order (a load's refusal, the full read's failure, ...).
    std::vector<Txt> notices;

    bool Done() const { return result == JobResult::kDone; }
};

}  // namespace qv
