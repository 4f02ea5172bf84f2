// The longer conversations the mode window asks for: saving the processor's data to a PC preset,
// loading a PC preset into the processor, recalling and storing the processor's modes.
#include <vector>

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/param_sync.h"
#include "link/send_frame.h"
#include "presets/preset_file.h"

namespace qv {

using namespace link_times;

namespace {

enum Job { kJobSavePreset = 1, kJobLoadPreset = 2, kJobRecallMode = 4, kJobStoreMode = 15 };

// The slots a preset load writes: all but the last of the file, except the mode slots.
constexpr int kLoadedSlots = kSlotCount - 1;

}  // namespace

void LinkEngine::RunJob(int job) {
    switch (job) {
        case kJobSavePreset:
            SaveDeviceToPreset();
            break;
        case kJobLoadPreset:
            LoadPresetIntoDevice();
            Host().PostMessage(WM_LINK_NOTIFY, kNotifyRefreshDone1, 0);
            break;
        case kJobRecallMode:
            RecallMode();
            break;
        case kJobStoreMode:
            StoreMode();
            break;
        default:
            break;
    }
}

void LinkEngine::SaveDeviceToPreset() {
    Pause(kJobEntryPause);
    const std::string name = link_.state.PresetName();
    if (name.empty()) {
        Notify(Txt::PleaseEnterFileName);
        Pause(kJobExitPause);
        return;
    }
    if (ReadAll() == 1 && link_.reply.ModeLocked.load() == 0) {
        std::vector<std::int32_t> values(kSlotCount);
        for (int i = 0; i < kSlotCount; ++i) {
            values[static_cast<std::size_t>(i)] = link_.table[i].Value();
            link_.table[i].received = 0;
        }
        PresetFile file;
        file.SetModel(link_.reply.DeviceModel.load());
        const PresetResult result =
            file.SavePreset(name, PresetFile::ValueSpan(values.data(), kSlotCount));
        if (result == PresetResult::kOk && !file.SavedPath().empty()) {
            Host().ShowMessage(MB_OK, file.SavedPath(), GetText(Txt::SaveSuccessfully));
        } else {
            Notify(Txt::SaveFailed);
        }
    } else {
        Notify(Txt::SaveFailed);
    }
    Pause(kJobExitPause);
}

void LinkEngine::LoadPresetIntoDevice() {
    LinkState& s = link_.state;
    Pause(kJobEntryPause);
    const std::string name = s.PresetName();
    if (name.empty()) {
        Notify(Txt::PleaseEnterFileName);
    } else {
        PresetFile file;
        if (file.LoadPreset(name) != PresetResult::kOk) {
            HideProgress();
            Notify(Txt::NoFiles);
        } else if (file.Header().password == 1) {
            HideProgress();
            Notify(Txt::DataHasPassword);
            return;
        } else if (file.Header().model != link_.reply.DeviceModel.load()) {
            HideProgress();
            Notify(Txt::WrongFileVersion);
        } else {
            // The file's last value is not applied; a file with fewer values than the table
            // writes only what it has.
            const int count = std::min(file.Header().valueCount - 1, kLoadedSlots);
            for (int j = 0; j < count; ++j) {
                if (j == kSlotCurrentMode || j == kSlotModeCommand) continue;
                link_.table[j].value = file.Values()[static_cast<std::size_t>(j)];
                link_.table[j].pending = 1;
            }
            ShowProgress(kSlotCount, Txt::UpdateSceneData);
            for (int i = 0; i < kSlotCount; ++i) link_.table[i].retry = 0;
            link_.WriteCursor = 0;
            auto countClear = [this] {
                int clear = 0;
                for (int i = 0; i < kLoadedSlots; ++i) clear += link_.table[i].IsPending() ? 0 : 1;
                return clear;
            };
            while (s.LinkUp.load() == 1 && Running()) {
                for (int i = 0; i < kLoadedSlots && s.LinkUp.load() == 1 && Running(); ++i) {
                    Slot& slot = link_.table[i];
                    if (slot.IsReceived()) {
                        Host().PostMessage(WM_LINK_NOTIFY, kNotifySlot, i);
                        slot.received = 0;
                    }
                    if (!slot.IsPending()) continue;
                    s.AwaitingReply = 1;
                    SendWriteBatch(link_, kContinueAtCursor, static_cast<int>(kMaxWriteGroups));
                    WaitReply(s.BulkWriteWait.load());
                    s.AwaitingReply = 0;
                    MoveProgress(countClear());
                }
                const int clear = countClear();
                MoveProgress(clear);
                Pause(kJobShortPause);
                if (clear == kLoadedSlots) break;
            }
            Pause(kLoadSettle);
            ReadAllAndShow();
        }
        Pause(kJobShortPause);
    }
    HideProgress();
    if (s.LinkUp.load() == 0 && Running()) Notify(Txt::WriteDataFailed);
}

void LinkEngine::RecallMode() {
    Slot& command = link_.table[kSlotModeCommand];
    const auto mode = static_cast<std::uint8_t>(command.Value() & 0xFF);
    command.value = command.Value() | 0x600;
    command.pending = 1;
    link_.reply.RecallAck = 0;
    for (int attempt = 0;
         attempt < kModeCommandAttempts && link_.reply.RecallAck.load() == 0 && Running();
         ++attempt) {
        link_.state.AwaitingReply = 1;
        SendFrame(link_, kCmdRecallMode, std::span(&mode, 1));
        Pause(kRecallPause);
        WaitReply(kModeCommandWait);
        link_.state.AwaitingReply = 0;
    }
    if (link_.reply.RecallAck.load() == 0) {
        if (Running()) Notify(Txt::InvocationPatternOfFailure);
        return;
    }
    command.value = 0;
    command.pending = 0;
    if (Running()) Host().ShowProgress(100, std::string(GetText(Txt::Call)) + "...");
    Pause(kRecallShowPause);
    ReadAllAndShow();
    Host().PostMessage(WM_LINK_NOTIFY, kNotifyRefreshDone1, 0);
}

void LinkEngine::StoreMode() {
    const auto mode = static_cast<std::uint8_t>(link_.table[kSlotModeCommand].Value() & 0xFF);
    link_.reply.StoreAck = 0;
    for (int attempt = 0;
         attempt < kModeCommandAttempts && link_.reply.StoreAck.load() <= 0 && Running();
         ++attempt) {
        SendAndWait(kCmdStoreMode, std::span(&mode, 1), kModeCommandWait);
    }
    if (!Running()) return;
    Notify(link_.reply.StoreAck.load() > 0 ? Txt::SaveSuccessfully : Txt::SaveFailed);
}

}  // namespace qv
