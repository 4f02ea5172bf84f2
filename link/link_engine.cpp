#include "link/link_engine.h"

#include <chrono>
#include <system_error>

#include "link/frame.h"
#include "link/link_times.h"
#include "link/param_sync.h"
#include "link/send_frame.h"
#include "link/slot_values.h"

namespace qv {

using namespace link_times;

namespace {

constexpr std::int32_t kAcceptedModel = 5000;
constexpr std::string_view kThreadFailed = "创建串口发送线程失败！";

}  // namespace

LinkEngine::LinkEngine(LinkContext& link, ConnectorFactory factory, Options options)
    : link_(link), factory_(std::move(factory)), options_(std::move(options)) {
    link_.events = this;
    // The WiFi module's texts inside frames go to the connector that may want them.
    link_.moduleText = [this](std::string_view text) {
        if (LinkConnector* connector = liveConnector_.load()) connector->ModuleText(text);
    };
}

LinkEngine::~LinkEngine() {
    StopLink();
    // A thread left behind by StopLink still uses this object; every wait it can be in is bounded,
    // so it ends shortly.
    std::unique_lock lock(stopLock_);
    stopCv_.wait_for(lock, std::chrono::seconds(10), [this] { return threadDone_; });
    lock.unlock();
    liveConnector_ = nullptr;
    link_.transport = nullptr;
    link_.moduleText = nullptr;
    if (link_.events == this) link_.events = nullptr;
}

bool LinkEngine::StartLink() {
    if (thread_.joinable() || !threadDone_) return true;
    link_.state.LinkRunning = 1;
    link_.state.Replies.Reset();
    {
        std::lock_guard guard(stopLock_);
        threadDone_ = false;
        detached_ = false;
    }
    try {
        thread_ = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error&) {
        {
            std::lock_guard guard(stopLock_);
            threadDone_ = true;
        }
        link_.state.LinkRunning = 0;
        if (link_.host != nullptr) link_.host->ShowMessage(MB_OK, kThreadFailed, {});
        return false;
    }
    return true;
}

void LinkEngine::StopLink() {
    SetLinkUp(false);
    {
        std::lock_guard guard(stopLock_);
        link_.state.LinkRunning = 0;
    }
    stopCv_.notify_all();
    CloseTransport();
    if (!thread_.joinable()) return;
    link_.state.Replies.ReleaseForStop();  // ends a pending wait for a reply
    std::unique_lock lock(stopLock_);
    const bool done = stopCv_.wait_for(lock, std::chrono::milliseconds(kStopLimit),
                                       [this] { return threadDone_; });
    lock.unlock();
    if (done) {
        thread_.join();
    } else {
        thread_.detach();
        detached_ = true;
    }
}

void LinkEngine::CloseTransport() {
    std::lock_guard guard(connectorLock_);
    if (connector_) connector_->Close();
}

void LinkEngine::RequestJob(const JobRequest& request) {
    jobs_.Add(request);
}

void LinkEngine::PrepareNextJob(const JobRequest& request) {
    if (request.job == DeviceJob::kRecallMode) {
        MarkRecallCommand(static_cast<std::uint8_t>(request.mode & 0xFF));
    }
}

void LinkEngine::MarkRecallCommand(std::uint8_t mode) {
    StoreEdit(link_.table[kSlotModeCommand], kRecallModeCommand + mode);
}

bool LinkEngine::TransportAlive() const {
    // The connector is replaced only on the link thread, the one caller of this.
    if (!connector_) return false;
    // The network link counts as carrying frames while it is up.
    if (connector_->TimingMode() == kLinkNetwork) return link_.state.LinkUp() != 0;
    return connector_->TransportAlive();
}

std::uint32_t LinkEngine::Scaled(std::uint32_t ms) const {
    return static_cast<std::uint32_t>(ms * options_.timeScale + 0.5);
}

bool LinkEngine::Pause(std::uint32_t ms) {
    pausedMs_.fetch_add(ms);
    std::unique_lock lock(stopLock_);
    stopCv_.wait_for(lock, std::chrono::milliseconds(Scaled(ms)), [this] { return !Running(); });
    return Running();
}

bool LinkEngine::WaitReply(ReplyWait& wait, std::uint32_t ms) {
    if (!TransportAlive()) return true;
    return wait.For(std::chrono::milliseconds(Scaled(ms)));
}

bool LinkEngine::SendAndWait(std::uint8_t cmd, std::span<const std::uint8_t> payload,
                             std::uint32_t ms) {
    ReplyWait wait(link_.state.Replies);
    SendFrame(link_, cmd, payload);
    return WaitReply(wait, ms);
}

void LinkEngine::Identify() {
    const std::uint8_t zero = 0;
    SendAndWait(kCmdIdentify, std::span(&zero, 1), kIdentifyWait);
}

void LinkEngine::SendKeepAlive() {
    Slot& slot = link_.table[kSlotKeepAlive];
    if (slot.retry.fetch_add(1) >= 10) {
        slot.retry = 0;
        slot.pending = 0;
    }
    // The value 1 is sent but not stored in the table.
    const std::uint8_t payload[] = {0x01, 0x0E, 0x00, 0x01};
    SendFrame(link_, kCmdWriteParams, payload);
}

void LinkEngine::SendReadRequest(int slot) {
    std::vector<std::uint8_t> payload;
    PutBigEndian16(payload, static_cast<unsigned>(slot));
    SendFrame(link_, kCmdReadParams, payload);
}

void LinkEngine::ReportLinked() {
    if (Running()) Host().SendMessage(WM_LINK_NOTIFY, kNotifyStatus, 0);
}

void LinkEngine::ReportLinking(std::intptr_t code) {
    if (Running()) Host().SendMessage(WM_LINK_NOTIFY, kNotifyStatus, code);
}

void LinkEngine::ShowProgress(int total, Txt text) {
    if (Running()) Host().ShowProgress(total, GetText(text));
}

void LinkEngine::MoveProgress(int count) {
    if (Running()) Host().SetProgress(count);
}

void LinkEngine::HideProgress() {
    if (!Running()) return;
    Host().HideProgress();
    Host().PostMessage(WM_LINK_NOTIFY, kNotifyProgressHidden, 0);
}

int LinkEngine::Notify(Txt text) {
    if (job_ != nullptr) job_->notices.push_back(text);
    return Host().ShowMessage(MB_OK, GetText(text), {});
}

bool LinkEngine::ModelAccepted() const {
    return link_.table[kSlotIdentity].Value() == kAcceptedModel ||
           link_.reply.DeviceModel.load() == kAcceptedModel;
}

LinkEngine::LinkChoice LinkEngine::ChooseLink() {
    LinkChoice choice;
    choice.baudRate = link_.state.BaudRate.load();
    if (options_.storedChoice) options_.storedChoice(choice);
    link_.state.LinkMode = choice.linkMode;
    link_.state.BaudRate = choice.baudRate;
    return choice;
}

void LinkEngine::ThreadMain() {
    LinkState& s = link_.state;
    phase_ = Phase::Connecting;
    idle_ = 0;
    ReportLinking(3);
    // The link may have been stopped during the start-up pause: then it stays stopped.
    if (Pause(kStartDelay)) {
        link_.table.Clear();
        const LinkChoice choice = ChooseLink();
        {
            std::lock_guard guard(connectorLock_);
            // Nothing may be sent through, or handed to, the connector that goes.
            link_.transport = nullptr;
            liveConnector_ = nullptr;
            connector_ = factory_ ? factory_(choice, *this) : nullptr;
            liveConnector_ = connector_.get();
        }
        if (connector_) {
            s.LinkMode = connector_->TimingMode();
            Host().SetTitle(options_.programName + std::string(connector_->TitleSuffix()));
            ReportLinking(3);
            while (Running()) {
                phase_ = Phase::Connecting;
                LinkTiming timing = TimingForMode(connector_->TimingMode());
                // The waits are scaled where they are waited; the watchdog reads its time-out
                // directly.
                timing.ReplyTimeout = Scaled(timing.ReplyTimeout);
                s.ApplyTiming(timing);
                s.LastRxTick = link_.Now();
                connector_->Connect(*this);
                if (!Running()) break;
                phase_ = Phase::Handshake;
                if (Handshake()) {
                    if (!Running()) break;
                    phase_ = Phase::Setup;
                    ConnectionSetup();
                    if (!Running()) break;
                    phase_ = Phase::Serving;
                    setups_.fetch_add(1);
                    ServiceLoop();
                }
            }
        }
    }
    phase_ = Phase::Stopped;
    {
        std::lock_guard guard(stopLock_);
        threadDone_ = true;
    }
    stopCv_.notify_all();
}

// True when the connection set-up should follow, false for a new connection attempt.
bool LinkEngine::Handshake() {
    LinkState& s = link_.state;
    SetLinkUp(true);
    const std::uint8_t slotZero[] = {0x00, 0x00};
    for (int attempt = 1; Running(); ++attempt) {
        Identify();
        SendFrame(link_, kCmdReadParams, slotZero);
        Pause(kHandshakePause);
        // A device that proves right on the last attempt is taken, not refused.
        if (ModelAccepted()) return true;
        if (attempt >= kHandshakeAttempts) {
            Notify(Txt::EquipmentModelIsWrong);
            Pause(kWrongModelPause);
            return false;
        }
        if (!TransportAlive() || s.MissCount.load() + 2 >= s.MissLimit.load()) return false;
        if (s.LinkUp() == 0) return true;
    }
    return false;
}

void LinkEngine::ConnectionSetup() {
    // What the processor held when the link went down, to tell which slots it changed meanwhile.
    std::vector<std::int32_t> heldBefore(kSlotCount);
    for (int i = 0; i < kSlotCount; ++i)
        heldBefore[static_cast<std::size_t>(i)] = link_.table[i].held;
    SendKeepAlive();
    Pause(kSetupKeepAlivePause);
    // The user's unconfirmed edits survive the reconnection, except where the processor changed
    // the slot meanwhile; a recall's mode command belongs to its job alone and is not sent again.
    link_.table.ClearReceived();
    link_.table[kSlotModeCommand].pending = 0;
    if (ReadAll() != ReadResult::kLinkLost) {
        SettleEditsAfterOutage(heldBefore);
        ShowAll();
    }
    ReadModeNames(link_.table[kSlotCurrentMode].Value() & 0xFF);
    Pause(kSetupSettle);
    link_.state.MissCount = 0;
    SetLinkUp(true);
}

void LinkEngine::ServiceLoop() {
    LinkState& s = link_.state;
    int writePos = 0;
    int& idle = idle_;
    while (Running()) {
        if (!Pause(kServiceTick)) break;
        while (s.UserOffline.load() != 0 && Pause(kOfflineTick)) {
            inUserPause_ = true;
        }
        inUserPause_ = false;
        if (!Running()) break;
        WritePass(writePos, idle);
        ReadRequestPass();
        VerifyPass(idle);
        RefreshPass();
        JobPass(idle);
        Pace(idle);
        if (s.MissCount.load() >= s.MissLimit.load() || s.LinkUp() == 0) break;
    }
    SetLinkUp(false);
    ReportLinking(1);
}

void LinkEngine::WritePass(int& writePos, int& idle) {
    if (writePos >= kSlotCount) writePos = 0;
    int found = -1;
    for (int i = writePos; i < kSlotCount; ++i) {
        if (link_.table[i].IsPending()) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        writePos = kSlotCount;
        return;
    }
    writePos = found;
    bool signalled = false;
    {
        ReplyWait wait(link_.state.Replies);
        SendWriteBatch(link_, found, static_cast<int>(kMaxWriteGroups));
        signalled = WaitReply(wait, link_.state.WriteWait.load());
    }
    if (!signalled && !TransportAlive()) {
        HideProgress();
        SetLinkUp(false);
    }
    idle = 0;
}

void LinkEngine::ReadRequestPass() {
    for (int i = 0; i < kSlotCount && Running(); ++i) {
        Slot& slot = link_.table[i];
        if (!slot.IsReadRequested()) continue;
        SendReadRequest(i);
        slot.readRequest = 0;
        Pause(kReadRequestPause);
    }
}

void LinkEngine::RefreshPass() {
    // Slot 0 is the identity, never shown.
    for (int i = 1; i < kSlotCount; ++i) ShowIfReceived(i);
}

bool LinkEngine::ShowIfReceived(int slot) {
    // The mark is taken before the notice goes: a value arriving after the notice sets it again
    // and is shown by the next pass, never lost between the two.
    if (link_.table[slot].received.exchange(0) == 0) return false;
    Host().PostMessage(WM_LINK_NOTIFY, kNotifySlot, slot);
    return true;
}

void LinkEngine::VerifyPass(int idle) {
    if (idle < kIdlePassesBeforeVerify) return;
    std::vector<std::uint8_t> payload;
    payload.reserve(kMaxReadIndices * 2);
    for (int looked = 0; looked < kSlotCount && payload.size() < kMaxReadIndices * 2; ++looked) {
        const int index = verifyCursor_;
        verifyCursor_ = index + 1 >= kSlotCount ? 0 : index + 1;
        Slot& slot = link_.table[index];
        // A pending slot is being written; its write's confirmation speaks for it.
        if (slot.IsPending()) continue;
        slot.verifying = 1;
        PutBigEndian16(payload, static_cast<unsigned>(index));
    }
    // No wait: the answers are taken whenever they come, and a pass goes on at its own pace.
    if (!payload.empty()) SendFrame(link_, kCmdReadParams, payload);
}

// One job per pass, the oldest request first; the writes the user made meanwhile go out with the
// next pass, before the next job.
void LinkEngine::JobPass(int& idle) {
    const std::optional<JobRequest> request = jobs_.Head();
    if (!request || !Running()) return;
    Pause(kJobStartPause);
    const JobOutcome outcome = RunJob(*request);
    jobs_.EndHead();
    idle = 0;
    HideProgress();
    Host().JobFinished(outcome);
    jobsDone_.fetch_add(1);
}

void LinkEngine::Pace(int& idle) {
    const int taken = idle++;
    if (taken < kIdlePassesBeforeKeepAlive) {
        Pause(idle < 10 ? kPaceBusy : kPaceIdle);
        return;
    }
    idle = kIdlePassesAfterKeepAlive;
    SendKeepAlive();
    Pause(kKeepAlivePause);
    Pause(kPaceIdle);
}

}  // namespace qv
