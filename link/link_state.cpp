#include "link/link_state.h"

namespace qv {

void LinkState::ApplyTiming(const LinkTiming& t) {
    ReadWait = t.ReadWait;
    BulkWriteWait = t.BulkWriteWait;
    WriteWait = t.WriteWait;
    ReplyTimeout = t.ReplyTimeout;
    MissLimit = t.MissLimit;
}

void LinkState::SetPresetName(std::string name) {
    std::lock_guard guard(presetNameLock_);
    presetName_ = std::move(name);
}

std::string LinkState::PresetName() const {
    std::lock_guard guard(presetNameLock_);
    return presetName_;
}

}  // namespace qv
