#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link/link_connector.h"
#include "link/link_context.h"
#include "text/text_table.h"

namespace qv {

// The link thread: connects through the configured link type, checks the model, reads the
// processor's whole state, then serves (writes, refreshes, keep-alives, device jobs) and reconnects
// when the processor stops answering.
class LinkEngine {
  public:
    // Makes the connector for the link type and bit rate the settings name.
    using ConnectorFactory =
        std::function<std::unique_ptr<LinkConnector>(std::int32_t linkMode, std::int32_t baudRate)>;

    struct Options {
        // Every wait of the engine is multiplied by this; 1 in the product.
        double timeScale = 1.0;
        // Read the link type and bit rate from the settings store at thread start.
        bool readSettings = true;
        std::string programName = "QV418N";
    };

    enum class Phase { Stopped, Connecting, Handshake, Setup, Serving };

    LinkEngine(LinkContext& link, ConnectorFactory factory, Options options);
    LinkEngine(LinkContext& link, ConnectorFactory factory)
        : LinkEngine(link, std::move(factory), Options{}) {}
    ~LinkEngine();
    LinkEngine(const LinkEngine&) = delete;
    LinkEngine& operator=(const LinkEngine&) = delete;

    // Starts the link thread; false (after telling the user) when it cannot be created.
    bool StartLink();
    // Ends the link within about two seconds in every state.
    void StopLink();
    void CloseTransport();

    Phase CurrentPhase() const { return phase_.load(); }
    // How many connection set-ups (full read and mode names) have completed.
    std::uint32_t SetupCount() const { return setups_.load(); }
    // The sum of every pause the link thread has asked for, in unscaled milliseconds: what the
    // link's timing requires, against which its real time can be compared.
    std::uint64_t PausedMilliseconds() const { return pausedMs_.load(); }
    // How many device jobs have run to their end.
    std::uint32_t JobsDone() const { return jobsDone_.load(); }

    // --- Used on the link thread by the connect loops, the full read and the jobs. ---
    LinkContext& Link() { return link_; }
    LinkHost& Host() { return *link_.host; }
    bool Running() const { return link_.state.LinkRunning.load() != 0; }
    bool TransportAlive() const;

    // Sleeps the (scaled) time; returns at once with false when the link is stopping.
    bool Pause(std::uint32_t ms);
    // Waits for the reply semaphore when the transport is alive; otherwise returns at once as if
    // signalled. True when signalled.
    bool WaitReply(std::uint32_t ms);
    // Waits for the reply semaphore whatever the transport's state, as the connect probes do.
    bool WaitForReply(std::uint32_t ms);
    std::uint32_t Scaled(std::uint32_t ms) const;
    // Sends a frame and waits for any reply, with AwaitingReply raised around both.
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
    int Notify(Txt text, std::string_view caption = {});

    int ReadAll();
    void ReadAllAndShow();
    void ReadModeNames(int currentMode);

    void RunJob(int job);

  private:
    void ThreadMain();
    void ReadLinkSettings();
    bool Handshake();
    void ConnectionSetup();
    void ServiceLoop();
    void WritePass(int& writePos, int& idle);
    void ReadRequestPass();
    void RefreshPass();
    void JobPass(int& idle);
    void Pace(int& idle);

    bool DumpPhase();
    bool BatchPhase();

    void SaveDeviceToPreset();
    void LoadPresetIntoDevice();
    void RecallMode();
    void StoreMode();

    bool ModelAccepted() const;

    LinkContext& link_;
    ConnectorFactory factory_;
    Options options_;
    std::unique_ptr<LinkConnector> connector_;
    std::mutex connectorLock_;

    std::thread thread_;
    std::mutex stopLock_;
    std::condition_variable stopCv_;
    bool threadDone_ = true;
    bool detached_ = false;

    // Passes without work; it survives reconnections, so an idle link keeps its keep-alive rhythm.
    int idle_ = 0;
    std::atomic<Phase> phase_{Phase::Stopped};
    std::atomic<std::uint32_t> setups_{0};
    std::atomic<std::uint32_t> jobsDone_{0};
    std::atomic<std::uint64_t> pausedMs_{0};
};

}  // namespace qv
