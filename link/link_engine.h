#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "link/connector_requests.h"
#include "link/device_job.h"
#include "link/job_queue.h"
#include "link/link_connector.h"
#include "link/link_context.h"
#include "link/link_events.h"
#include "text/text_table.h"

namespace qv {

// The link thread: connects through the configured link type, checks the model, reads the
// processor's whole state, then serves (writes, refreshes, keep-alives, device jobs) and reconnects
// when the processor stops answering.
//
// The engine is the one owner of the link state. Transports tell it what they see through
// LinkEvents (Events()), connect loops work through the narrow ConnectorLink it hands them, and the
// user interface asks for a pause, a fresh connection and jobs through SetUserOffline, Reconnect
// and RequestJob.
class LinkEngine : private LinkEvents, private ConnectorLink {
  public:
    // The link type and bit rate the link is made for (USB and the bit rate in force when nothing
    // else is chosen).
    struct LinkChoice {
        std::int32_t linkMode = kLinkUsb;
        std::int32_t baudRate = 128000;
    };
    // Makes the connector for the link; its transports report to `events`.
    using ConnectorFactory =
        std::function<std::unique_ptr<LinkConnector>(const LinkChoice& choice, LinkEvents& events)>;

    struct Options {
        // Every wait of the engine is multiplied by this; 1 in the product.
        double timeScale = 1.0;
        // Asked at every thread start for the stored link type and bit rate; it changes what it
        // finds stored in the choice it is given. None: USB at the bit rate in force.
        std::function<void(LinkChoice& choice)> storedChoice;
        std::string programName = "QV418N";
    };

    enum class Phase { Stopped, Connecting, Handshake, Setup, Serving };

    LinkEngine(LinkContext& link, ConnectorFactory factory, Options options);
    LinkEngine(LinkContext& link, ConnectorFactory factory)
        : LinkEngine(link, std::move(factory), Options{}) {}
    ~LinkEngine() override;
    LinkEngine(const LinkEngine&) = delete;
    LinkEngine& operator=(const LinkEngine&) = delete;

    // Starts the link thread; false (after telling the user) when it cannot be created.
    bool StartLink();
    // Ends the link within about two seconds in every state.
    void StopLink();
    void CloseTransport();

    // The user's pause: while offline the service loop sends nothing. Any thread.
    void SetUserOffline(bool offline) { link_.state.UserOffline = offline ? 1 : 0; }
    // Drops the link: the service loop ends at its next check and the link is connected afresh
    // (the user's second press of the link button). Any thread.
    void Reconnect() { SetLinkUp(false); }
    // Hands a device job to the link thread with its own inputs. Jobs run one at a time, in the
    // order asked; each outcome, naming its request, reaches the host's JobFinished when its job
    // has run. A recall's mode command (slot 160 = 0x600 + mode) is marked for writing when the
    // recall is next, so the write pass may send it before the recall command. Any thread.
    void RequestJob(const JobRequest& request);
    // The jobs asked for and not yet ended, the running (or next) one first.
    std::vector<JobRequest> QueuedJobs() const { return jobs_.Requests(); }

    // What the transports of this engine report to.
    LinkEvents& Events() { return *this; }

    Phase CurrentPhase() const { return phase_.load(); }
    // How many connection set-ups (full read and mode names) have completed.
    std::uint32_t SetupCount() const { return setups_.load(); }
    // The sum of every pause the link thread has asked for, in unscaled milliseconds: what the
    // link's timing requires, against which its real time can be compared.
    std::uint64_t PausedMilliseconds() const { return pausedMs_.load(); }
    // How many device jobs have run to their end.
    std::uint32_t JobsDone() const { return jobsDone_.load(); }
    // The service loop waits in the user's pause and sends nothing until it ends.
    bool InUserPause() const { return inUserPause_.load(); }

    bool Running() const override { return link_.state.LinkRunning.load() != 0; }
    // Whether waits for a reply are worth waiting: USB while its read thread runs, serial while
    // the port is open, the network while the link is up. Link thread only.
    bool TransportAlive() const;
    // Sleeps the (scaled) time; returns at once with false when the link is stopping.
    bool Pause(std::uint32_t ms) override;

  private:
    // The full read's result: read; failed because the processor left slots unread (its host was
    // told); failed because the link went down ("Read Data Failed!" shown); or refused because
    // the processor's current mode is locked (its notice shown).
    enum class ReadResult { kRead, kFailed, kLinkLost, kLocked };

    // --- LinkEvents: what the transports and the reply watchdog report ---
    bool LinkRunning() const override { return Running(); }
    void Received(const std::uint8_t* data, std::size_t n) override;
    void LinkUpChanged(bool up) override { SetLinkUp(up); }
    void PortClosed() override;
    ReplyWait OpenReplyWait() override { return ReplyWait(link_.state.Replies); }

    // --- ConnectorLink: what the connect loops may ask ---
    void UseTransport(Transport& transport) override;
    ProbeOutcome ProbeIdentity(const IdentityProbe& rules) override;
    void Report(LinkReport report) override;
    void ReportModulesFound(std::size_t count) override;
    void ShowNotice(std::string_view text) override;
    void ShowAdvice(std::string_view text) override;

    // The one writer of LinkUp.
    void SetLinkUp(bool up) { link_.state.linkUp_.store(up ? 1 : 0); }
    LinkHost& Host() { return *link_.host; }
    std::uint32_t Scaled(std::uint32_t ms) const;
    // Waits for the reply of `wait` when the transport is alive; otherwise returns at once as if
    // the reply had come.
    bool WaitReply(ReplyWait& wait, std::uint32_t ms);
    // Sends a frame and waits for any reply, the wait open from before the send.
    bool SendAndWait(std::uint8_t cmd, std::span<const std::uint8_t> payload, std::uint32_t ms);

    void Identify();
    void SendKeepAlive();
    void SendReadRequest(int slot);

    // Link status for the main window (blocking send, only while the link runs).
    void ReportLinked();
    void ReportLinking(std::intptr_t code = 1);
    // Progress window.
    void ShowProgress(int total, Txt text);
    void MoveProgress(int count);
    void HideProgress();
    // A message box from the text table; a job in progress notes it in its outcome.
    int Notify(Txt text);

    void ThreadMain();
    LinkChoice ChooseLink();
    bool Handshake();
    void ConnectionSetup();
    void ServiceLoop();
    void WritePass(int& writePos, int& idle);
    void ReadRequestPass();
    void RefreshPass();
    // While the link idles, reads back the next batch of slots that are not being written, so a
    // value the processor holds and the table does not (a write it changed or a late echo let
    // through, a change of its own) is found and shown.
    void VerifyPass(int idle);
    // Posts the slot's refresh when a value arrived for it; true when one was posted.
    bool ShowIfReceived(int slot);
    void JobPass(int& idle);
    void Pace(int& idle);

    ReadResult ReadAll();
    ReadResult ReadAllAndShow();
    // Refreshes every slot read, with the progress window.
    void ShowAll();
    // After an outage: a pending edit of a slot the processor changed meanwhile gives way to the
    // processor's value. `heldBefore` is what the processor held when the link went down.
    void SettleEditsAfterOutage(const std::vector<std::int32_t>& heldBefore);
    void ReadModeNames(int currentMode);
    bool DumpPhase();
    bool BatchPhase();

    // What a job needs before it is run: a recall's mode command, marked for writing.
    void PrepareNextJob(const JobRequest& request);
    // Slot 160 = 0x600 + mode, marked for writing: the recall as the write pass may send it.
    void MarkRecallCommand(std::uint8_t mode);
    JobOutcome RunJob(const JobRequest& request);
    void SaveDeviceToPreset(JobOutcome& outcome);
    void LoadPresetIntoDevice(JobOutcome& outcome);
    void RecallMode(JobOutcome& outcome);
    void StoreMode(JobOutcome& outcome);
    static void TakeReadResult(JobOutcome& outcome, ReadResult read);

    bool ModelAccepted() const;

    LinkContext& link_;
    ConnectorFactory factory_;
    Options options_;
    std::unique_ptr<LinkConnector> connector_;
    std::mutex connectorLock_;
    // The connector the receive threads may hand module texts to; cleared before it goes.
    std::atomic<LinkConnector*> liveConnector_{nullptr};

    std::thread thread_;
    std::mutex stopLock_;
    std::condition_variable stopCv_;
    bool threadDone_ = true;
    bool detached_ = false;

    // Passes without work; it survives reconnections, so an idle link keeps its keep-alive rhythm.
    int idle_ = 0;
    // Where the idle link's verification reads go on.
    int verifyCursor_ = 0;
    // The outcome of the job in progress, which notes the job's notices (link thread only).
    JobOutcome* job_ = nullptr;
    JobQueue jobs_{[this](const JobRequest& request) { PrepareNextJob(request); }};
    std::atomic<Phase> phase_{Phase::Stopped};
    std::atomic<std::uint32_t> setups_{0};
    std::atomic<std::uint32_t> jobsDone_{0};
    std::atomic<std::uint64_t> pausedMs_{0};
    std::atomic<bool> inUserPause_{false};
};

}  // namespace qv
