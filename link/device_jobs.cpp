// The longer conversations the mode window asks for: saving the processor's data to a PC preset,
// loading a PC preset into the processor, recalling and storing the processor's modes. Each ends
// with an outcome for the host, beside the notices it shows.
#include <vector>

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/link_times.h"
#include "link/param_sync.h"
#include "link/send_frame.h"
#include "link/slot_values.h"
#include "presets/preset_file.h"

namespace qv {

using namespace link_times;

namespace {

// The slots a preset load writes: all but the last of the file, except the mode slots.
constexpr int kLoadedSlots = kSlotCount - 1;

// A preset holds the whole parameter table: the spans below take one count and fill the other.
static_assert(kPresetValueCount == static_cast<std::size_t>(kSlotCount));

void Refuse(JobOutcome& outcome, JobRefusal refusal) {
    outcome.result = JobResult::kRefused;
    outcome.refusal = refusal;
}

}  // namespace

// What the full read that ends a job's work says about the job.
void LinkEngine::TakeReadResult(JobOutcome& outcome, ReadResult read) {
    switch (read) {
        case ReadResult::kRead:
            outcome.result = JobResult::kDone;
            break;
        case ReadResult::kFailed:
            outcome.result = JobResult::kFailed;
            break;
        case ReadResult::kLinkLost:
            outcome.result = JobResult::kLinkLost;
            break;
        case ReadResult::kLocked:
            Refuse(outcome, JobRefusal::kModeLocked);
            break;
    }
}

JobOutcome LinkEngine::RunJob(const JobRequest& request) {
    JobOutcome outcome;
    outcome.request = request;
    job_ = &outcome;
    switch (request.job) {
        case DeviceJob::kSavePreset:
            SaveDeviceToPreset(outcome);
            break;
        case DeviceJob::kLoadPreset:
            LoadPresetIntoDevice(outcome);
            Host().PostMessage(WM_LINK_NOTIFY, kNotifyRefreshDone1, 0);
            break;
        case DeviceJob::kRecallMode:
            RecallMode(outcome);
            break;
        case DeviceJob::kStoreMode:
            StoreMode(outcome);
            break;
        default:  // a number no job has
            outcome.result = JobResult::kRefused;
            break;
    }
    job_ = nullptr;
    return outcome;
}

void LinkEngine::SaveDeviceToPreset(JobOutcome& outcome) {
    Pause(kJobEntryPause);
    const std::string& name = outcome.request.presetName;
    if (name.empty()) {
        Notify(Txt::PleaseEnterFileName);
        Pause(kJobExitPause);
        Refuse(outcome, JobRefusal::kNoName);
        return;
    }
    const ReadResult read = ReadAll();
    if ((read == ReadResult::kRead || read == ReadResult::kLocked) &&
        link_.reply.ModeLocked.load() == 0) {
        std::vector<std::int32_t> values(kSlotCount);
        for (int i = 0; i < kSlotCount; ++i) {
            values[static_cast<std::size_t>(i)] = link_.table[i].Value();
            // The read may have found values the pages do not show yet: they are shown.
            ShowIfReceived(i);
        }
        PresetFile file;
        file.SetModel(link_.reply.DeviceModel.load());
        const PresetResult result =
            file.SavePreset(name, PresetFile::ValueSpan(values.data(), kSlotCount));
        if (result == PresetResult::kOk && !file.SavedPath().empty()) {
            // The path is the notice's text, its caption the success.
            outcome.notices.push_back(Txt::SaveSuccessfully);
            outcome.savedPath = file.SavedPath();
            outcome.result = JobResult::kDone;
            Host().ShowMessage(MB_OK, file.SavedPath(), GetText(Txt::SaveSuccessfully));
        } else {
            Notify(Txt::SaveFailed);
            outcome.result = JobResult::kFailed;
        }
    } else {
        Notify(Txt::SaveFailed);
        // A read that worked (or was refused) leaves the locked mode as the reason.
        TakeReadResult(outcome, read == ReadResult::kRead ? ReadResult::kLocked : read);
    }
    Pause(kJobExitPause);
}

void LinkEngine::LoadPresetIntoDevice(JobOutcome& outcome) {
    LinkState& s = link_.state;
    Pause(kJobEntryPause);
    const std::string& name = outcome.request.presetName;
    if (name.empty()) {
        Notify(Txt::PleaseEnterFileName);
        Refuse(outcome, JobRefusal::kNoName);
    } else {
        PresetFile file;
        if (file.LoadPreset(name) != PresetResult::kOk) {
            HideProgress();
            Notify(Txt::NoFiles);
            Refuse(outcome, JobRefusal::kNoFile);
        } else if (file.Header().password == 1) {
            HideProgress();
            Notify(Txt::DataHasPassword);
            Refuse(outcome, JobRefusal::kPassword);
            return;
        } else if (file.Header().model != link_.reply.DeviceModel.load()) {
            HideProgress();
            Notify(Txt::WrongFileVersion);
            Refuse(outcome, JobRefusal::kWrongModel);
        } else {
            // The file's last value is not applied; a file with fewer values than the table
            // writes only what it has.
            const int count = std::min(file.Header().valueCount - 1, kLoadedSlots);
            for (int j = 0; j < count; ++j) {
                if (j == kSlotCurrentMode || j == kSlotModeCommand) continue;
                StoreEdit(link_.table[j], file.Values()[static_cast<std::size_t>(j)]);
            }
            ShowProgress(kSlotCount, Txt::UpdateSceneData);
            for (int i = 0; i < kSlotCount; ++i) link_.table[i].retry = 0;
            link_.WriteCursor = 0;
            auto countClear = [this] {
                int clear = 0;
                for (int i = 0; i < kLoadedSlots; ++i) clear += link_.table[i].IsPending() ? 0 : 1;
                return clear;
            };
            while (s.LinkUp() == 1 && Running()) {
                for (int i = 0; i < kLoadedSlots && s.LinkUp() == 1 && Running(); ++i) {
                    ShowIfReceived(i);
                    if (!link_.table[i].IsPending()) continue;
                    {
                        ReplyWait wait(s.Replies);
                        SendWriteBatch(link_, kContinueAtCursor, static_cast<int>(kMaxWriteGroups));
                        WaitReply(wait, s.BulkWriteWait.load());
                    }
                    MoveProgress(countClear());
                }
                const int clear = countClear();
                MoveProgress(clear);
                Pause(kJobShortPause);
                if (clear == kLoadedSlots) break;
            }
            Pause(kLoadSettle);
            TakeReadResult(outcome, ReadAllAndShow());
        }
        Pause(kJobShortPause);
    }
    HideProgress();
    const bool refused = outcome.result == JobResult::kRefused;
    if (s.LinkUp() == 0 && Running()) {
        Notify(Txt::WriteDataFailed);
        if (!refused) outcome.result = JobResult::kLinkLost;
    }
    if (!Running() && !refused) outcome.result = JobResult::kLinkLost;
}

void LinkEngine::RecallMode(JobOutcome& outcome) {
    // The mode comes with the request; slot 160 only carries the command to the processor.
    const auto mode = static_cast<std::uint8_t>(outcome.request.mode & 0xFF);
    MarkRecallCommand(mode);
    link_.reply.RecallAck = 0;
    for (int attempt = 0;
         attempt < kModeCommandAttempts && link_.reply.RecallAck.load() == 0 && Running();
         ++attempt) {
        ReplyWait wait(link_.state.Replies);
        SendFrame(link_, kCmdRecallMode, std::span(&mode, 1));
        Pause(kRecallPause);
        WaitReply(wait, kModeCommandWait);
    }
    if (link_.reply.RecallAck.load() == 0) {
        if (Running()) Notify(Txt::InvocationPatternOfFailure);
        outcome.result = Running() ? JobResult::kFailed : JobResult::kLinkLost;
        return;
    }
    Slot& command = link_.table[kSlotModeCommand];
    command.value = 0;
    command.pending = 0;
    if (Running()) Host().ShowProgress(100, std::string(GetText(Txt::Call)) + "...");
    Pause(kRecallShowPause);
    const ReadResult read = ReadAllAndShow();
    Host().PostMessage(WM_LINK_NOTIFY, kNotifyRefreshDone1, 0);
    TakeReadResult(outcome, read);
}

void LinkEngine::StoreMode(JobOutcome& outcome) {
    // The mode comes with the request, never from slot 160, which a full read refills from the
    // processor.
    const auto mode = static_cast<std::uint8_t>(outcome.request.mode & 0xFF);
    link_.reply.StoreAck = 0;
    for (int attempt = 0;
         attempt < kModeCommandAttempts && link_.reply.StoreAck.load() <= 0 && Running();
         ++attempt) {
        SendAndWait(kCmdStoreMode, std::span(&mode, 1), kModeCommandWait);
    }
    if (!Running()) {
        outcome.result = JobResult::kLinkLost;
        return;
    }
    const bool stored = link_.reply.StoreAck.load() > 0;
    Notify(stored ? Txt::SaveSuccessfully : Txt::SaveFailed);
    outcome.result = stored ? JobResult::kDone : JobResult::kFailed;
}

}  // namespace qv
