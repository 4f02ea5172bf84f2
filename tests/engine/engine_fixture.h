#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "link/link_engine.h"
#include "link/probe_connector.h"
#include "platform/os/folders.h"
#include "sim/in_process_link.h"
#include "sim/virtual_processor.h"
#include "tests/support/eventually.h"

namespace qv::test {

// A user interface stand-in the link thread can talk to while the test thread looks on.
class CollectingHost : public LinkHost {
  public:
    void PostMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
        {
            std::lock_guard g(lock_);
            if (m == WM_LINK_NOTIFY && w == kNotifySlot) refreshed_.push_back(static_cast<int>(l));
            changed_.notify_all();
        }
        if (onSlotPosted && m == WM_LINK_NOTIFY && w == kNotifySlot) {
            onSlotPosted(static_cast<int>(l));
        }
    }
    void ReadIncomplete(int unread) override {
        {
            std::lock_guard g(lock_);
            incomplete_.push_back(unread);
        }
        LinkHost::ReadIncomplete(unread);
    }
    std::intptr_t SendMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
        std::lock_guard g(lock_);
        if (m == WM_LINK_NOTIFY && w == kNotifyStatus) statuses_.push_back(static_cast<int>(l));
        changed_.notify_all();
        return 1;
    }
    void SetTitle(std::string_view t) override {
        std::lock_guard g(lock_);
        title_ = t;
    }
    int ShowMessage(std::uint32_t, std::string_view text, std::string_view caption) override {
        std::lock_guard g(lock_);
        boxes_.emplace_back(text);
        captions_.emplace_back(caption);
        changed_.notify_all();
        return IDOK;
    }
    void ShowProgress(int, std::string_view format) override {
        std::lock_guard g(lock_);
        progress_.emplace_back(format);
    }
    void SetProgress(int) override {}
    void HideProgress() override {}
    void ShowAdvice(std::string_view text) override {
        std::lock_guard g(lock_);
        advice_.emplace_back(text);
        changed_.notify_all();
    }
    void JobFinished(const JobOutcome& outcome) override {
        std::lock_guard g(lock_);
        outcomes_.push_back(outcome);
        changed_.notify_all();
    }

    // Wait (bounded) until a message box with that text, or any box, has been shown.
    bool WaitForBox(const std::string& text,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock g(lock_);
        return changed_.wait_for(g, limit, [&] { return HasBoxLocked(text); });
    }
    bool WaitForAnyBox(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock g(lock_);
        return changed_.wait_for(g, limit, [&] { return !boxes_.empty(); });
    }
    // Waits (bounded) for the outcome of the next job after the `seen` ones already told.
    std::optional<JobOutcome> WaitForOutcome(
        std::size_t seen, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock g(lock_);
        if (!changed_.wait_for(g, limit, [&] { return outcomes_.size() > seen; })) {
            return std::nullopt;
        }
        return outcomes_[seen];
    }

    std::vector<std::string> Boxes() const { return Locked(boxes_); }
    std::vector<std::string> Captions() const { return Locked(captions_); }
    std::vector<int> Statuses() const { return Locked(statuses_); }
    std::vector<int> Refreshed() const { return Locked(refreshed_); }
    std::vector<std::string> Progress() const { return Locked(progress_); }
    std::vector<std::string> Advice() const { return Locked(advice_); }
    std::vector<JobOutcome> Outcomes() const { return Locked(outcomes_); }
    std::vector<int> Incomplete() const { return Locked(incomplete_); }
    // How often the slot's refresh has been posted since the first `from` refreshes.
    int RefreshesOf(int slot, std::size_t from = 0) const {
        const auto refreshed = Refreshed();
        return static_cast<int>(std::count(
            refreshed.begin() + static_cast<std::ptrdiff_t>(std::min(from, refreshed.size())),
            refreshed.end(), slot));
    }

    // Called on the link thread after each slot refresh is posted; set before the link starts.
    std::function<void(int slot)> onSlotPosted;
    std::string Title() const { return Locked(title_); }
    bool HasBox(const std::string& text) const {
        std::lock_guard g(lock_);
        return HasBoxLocked(text);
    }

  private:
    template <typename T>
    T Locked(const T& value) const {
        std::lock_guard g(lock_);
        return value;
    }
    bool HasBoxLocked(const std::string& text) const {
        return std::find(boxes_.begin(), boxes_.end(), text) != boxes_.end();
    }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> boxes_, captions_, progress_, advice_;
    std::vector<JobOutcome> outcomes_;
    std::vector<int> statuses_, refreshed_, incomplete_;
    std::string title_;
};

// The real link engine against the virtual processor over the in-process link, with all waits
// scaled down.
class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kScale = 0.05;

    // `scale` multiplies every wait of the engine.
    explicit EngineTest(double scale = kScale) : scale_(scale) {
        link.host = &host;
        folder = std::filesystem::temp_directory_path() /
                 ("qv_engine_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "program");
        OverrideFolders((folder / "program").string(), (folder / "user").string());
    }
    ~EngineTest() override {
        engine.StopLink();
        transport.Close();
        OverrideFolders(std::nullopt, std::nullopt);
        std::filesystem::remove_all(folder);
    }

    void Start() { ASSERT_TRUE(engine.StartLink()); }
    // Starts the link and waits until it serves.
    void StartAndServe() {
        Start();
        ASSERT_TRUE(Eventually([&] { return engine.CurrentPhase() == LinkEngine::Phase::Serving; }))
            << "the link never came up";
    }
    bool AllWritten() const {
        for (int i = 0; i < kSlotCount; ++i) {
            if (link.table[i].IsPending()) return false;
        }
        return true;
    }
    // Write frames the processor took in that carry `slot`.
    int WritesOf(int slot) const {
        int count = 0;
        for (const ReceivedFrame& f : sim.ReceivedLog()) {
            if (f.command != kCmdWriteParams) continue;
            for (std::size_t g = 0; g + 4 <= f.payload.size(); g += 4) {
                if (static_cast<int>(GetBigEndian16(&f.payload[g])) == slot) ++count;
            }
        }
        return count;
    }

    // Runs a job to its end and hands back its outcome.
    std::optional<JobOutcome> RunJob(const JobRequest& request) {
        const std::size_t seen = host.Outcomes().size();
        engine.RequestJob(request);
        return host.WaitForOutcome(seen);
    }

    const double scale_;
    std::filesystem::path folder;
    LinkContext link;
    CollectingHost host;
    VirtualProcessor sim;
    // The connect loop's timing: the USB one, or the network's (no dump, batches only).
    std::int32_t timingMode = kLinkUsb;
    // Replies this says yes to are lost on their way to the program (one frame per call).
    std::function<bool(const std::uint8_t* frame, std::size_t n)> loseReply;
    // Kept by the test, so it can pull the cable; it outlives the engine that uses it.
    InProcessTransport transport{sim, [this](const std::uint8_t* d, std::size_t n) {
                                     if (loseReply && loseReply(d, n)) return;
                                     engine.Events().Received(d, n);
                                 }};
    LinkEngine engine{link,
                      [this](const LinkEngine::LinkChoice&, LinkEvents&) {
                          return std::make_unique<ProbeConnector>(
                              transport, ProbeConnector::Params{timingMode, "-SIM", {}});
                      },
                      LinkEngine::Options{scale_, {}, "QV418N"}};
};

}  // namespace qv::test
