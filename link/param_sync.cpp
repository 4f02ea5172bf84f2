#include "link/param_sync.h"

#include <algorithm>
#include <vector>

#include "link/frame.h"
#include "link/send_frame.h"
#include "link/slot_values.h"
#include "link/write_tracking.h"
#include "params/join_pairs.h"

namespace qv {
namespace {

int NextSlot(int slot) {
    return slot + 1 >= kSlotCount ? 0 : slot + 1;
}

void SetCursor(int& cursor, int start) {
    if (start != kContinueAtCursor) cursor = start;
    // A cursor outside the table would index past it; start again at slot 0.
    if (!ParamTable::IsSlot(cursor)) cursor = 0;
}

}  // namespace

void SetParam(LinkContext& link, int slot, std::int32_t value) {
    if (!ParamTable::IsSlot(slot)) return;
    StoreEdit(link.table[slot], value);
    if (link.JoinedChannels.load() == 0) return;
    const std::optional<int> partner = JoinedPartner(slot);
    if (partner) MirrorSlot(link, *partner, value);
}

void MirrorSlot(LinkContext& link, int slot, std::int32_t value) {
    StoreEdit(link.table[slot], value);
    if (link.host != nullptr) link.host->PostMessage(WM_LINK_NOTIFY, kNotifySlot, slot);
}

int SendWriteBatch(LinkContext& link, int start, int maxCount) {
    SetCursor(link.WriteCursor, start);
    maxCount = std::min(maxCount, static_cast<int>(kMaxWriteGroups));
    if (maxCount < 1) return 0;

    std::vector<std::uint8_t> payload;
    payload.reserve(kMaxWriteGroups * 4);
    // (slot, value sent)
    std::vector<std::pair<int, std::uint16_t>> batch;
    batch.reserve(kMaxWriteGroups);
    for (int looked = 0; looked < kSlotCount && static_cast<int>(batch.size()) < maxCount;
         ++looked) {
        const int index = link.WriteCursor;
        link.WriteCursor = NextSlot(index);
        Slot& slot = link.table[index];
        if (!slot.IsPending()) continue;
        const std::uint16_t value = slot.Low16();
        NoteSending(slot, value);
        PutBigEndian16(payload, static_cast<unsigned>(index));
        PutBigEndian16(payload, value);
        batch.emplace_back(index, value);
    }
    if (batch.empty()) return 0;
    // A frame the transport could not take (a dead connection, a closed port) was not a try:
    // counting it would give up the user's edits only because the link was down.
    if (!SendFrame(link, kCmdWriteParams, payload)) return static_cast<int>(batch.size());
    for (const auto& [index, sent] : batch) CountSend(link, index, sent);
    return static_cast<int>(batch.size());
}

int SendReadBatch(LinkContext& link, int start, int maxCount) {
    SetCursor(link.ReadCursor, start);
    maxCount = std::min(maxCount, static_cast<int>(kMaxReadIndices));
    if (maxCount < 1) return 0;

    std::vector<std::uint8_t> payload;
    payload.reserve(kMaxReadIndices * 2);
    int count = 0;
    for (int looked = 0; looked < kSlotCount; ++looked) {
        const int index = link.ReadCursor;
        if (!link.table[index].IsReceived()) {
            PutBigEndian16(payload, static_cast<unsigned>(index));
            // The cursor stays on the last slot asked for, so the next batch asks again if its
            // value has not arrived by then.
            if (++count >= maxCount) break;
        }
        link.ReadCursor = NextSlot(index);
    }
    if (count > 0) SendFrame(link, kCmdReadParams, payload);
    return count;
}

}  // namespace qv
