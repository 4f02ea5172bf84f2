// Whole-run timings of the link engine against the virtual processor over the in-process link
// the desktop program's simulator uses, at the product's own timing:
//   - connect-to-ready: from StartLink to the end of the connection set-up (full read, mode
//     names), against the sum of the pauses the engine is required to make;
//   - the latency from SetParam to the write frame reaching the processor;
//   - loading a preset into a processor that answers after 1 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "connect/link_factory.h"
#include "link/frame.h"
#include "link/link_engine.h"
#include "link/param_sync.h"
#include "platform/os/folders.h"
#include "sim/virtual_processor.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Stands in for the window the engine reports to. Every call returns at once, so no measurement
// waits for a user, and notices go to stderr, apart from the figures on stdout.
class QuietHost : public LinkHost {
  public:
    void PostMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    std::intptr_t SendMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 1; }
    void SetTitle(std::string_view) override {}
    int ShowMessage(std::uint32_t, std::string_view text, std::string_view) override {
        // The view need not end in a zero byte, so its length is passed along with its data.
        std::fprintf(stderr, "notice: %.*s\n", static_cast<int>(text.size()), text.data());
        return IDOK;
    }
    void ShowProgress(int, std::string_view) override {}
    void SetProgress(int) override {}
    void HideProgress() override {}
    void ShowAdvice(std::string_view text) override { ShowMessage(MB_OK, text, {}); }
    void JobFinished(const JobOutcome&) override {}
};

// Notes when a write of the watched slot reaches the processor.
class WriteWatch {
  public:
    // Runs as the simulator's frame observer while the benchmark polls the result. The time and
    // the value are set under one lock, so a reader that sees the new value also gets its time.
    void Observe(const ReceivedFrame& frame) {
        if (frame.command != kCmdWriteParams) return;
        // A payload is a row of four-byte groups, slot then value, both big-endian: 00 27 01 2C is
        // slot 39 with value 300. Testing g + 4 against the size skips an incomplete last group
        // and copes with an empty payload.
        for (std::size_t g = 0; g + 4 <= frame.payload.size(); g += 4) {
            if (static_cast<int>(GetBigEndian16(&frame.payload[g])) == watched.load()) {
                std::lock_guard guard(lock);
                seen = Clock::now();
                seenValue = static_cast<int>(GetBigEndian16(&frame.payload[g + 2]));
            }
        }
    }

    // Atomic because Observe reads it before taking the lock. The initial -1 matches no slot, as
    // slots decoded from 16 bits are not negative.
    std::atomic<int> watched{-1};
    std::mutex lock;
    Clock::time_point seen;
    int seenValue = -1;
};

// The options keep only a pointer, so the processor must outlive whatever is made from them.
LinkFactory::Options On(VirtualProcessor& sim) {
    LinkFactory::Options options;
    options.sim = &sim;
    return options;
}

// A complete link for one measurement: building a Rig starts the engine and destroying it stops
// the link.
struct Rig {
    Rig() {
        link.host = &host;
        // The observer and the host are in place before StartLink, so the engine has a host from
        // its first step and no frame goes unobserved.
        sim.SetFrameObserver([this](const ReceivedFrame& frame) { watch.Observe(frame); });
        engine->StartLink();
    }
    ~Rig() { engine->StopLink(); }
    // Polls about every 200 microseconds and returns false once the limit has passed. The
    // condition is tested before the clock, so one that already holds succeeds whatever the limit.
    bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // The order of these members matters: the factory takes the address of sim and the engine is
    // made from factory and link, so each must be declared after what it uses. Destruction runs in
    // reverse, engine first.
    LinkContext link;
    QuietHost host;
    VirtualProcessor sim;
    WriteWatch watch;
    LinkFactory factory{LinkSpec::Simulator(), On(sim)};
    std::unique_ptr<LinkEngine> engine = factory.MakeEngine(link);
};

void ConnectToReady() {
    // Taken before the Rig exists because its constructor already starts the link; building the
    // simulator and the engine is therefore included.
    const auto t0 = Clock::now();
    Rig rig;
    if (!rig.WaitFor([&] { return rig.engine->CurrentPhase() == LinkEngine::Phase::Serving; },
                     std::chrono::seconds(30))) {
        std::printf("connect-to-ready: never ready\n");
        return;
    }
    const double took = Ms(Clock::now() - t0);
    // The engine's own count of the pauses it made. A ratio of 1 would mean no time beyond them;
    // 1050 ms against 1000 ms gives 1.050.
    const double required = static_cast<double>(rig.engine->PausedMilliseconds());
    std::printf("connect-to-ready: %.0f ms; required pauses %.0f ms; overhead ratio %.3f\n", took,
                required, took / required);
}

void SetParamLatency() {
    Rig rig;
    rig.WaitFor([&] { return rig.engine->CurrentPhase() == LinkEngine::Phase::Serving; },
                std::chrono::seconds(30));
    std::vector<double> latencies;
    constexpr int kChanges = 300;
    for (int k = 0; k < kChanges; ++k) {
        // Slots run from 39 to 158 and then repeat, but values run from 300 to 599 without
        // repeating, so a value left from an earlier change cannot pass for the current one: k =
        // 120 is slot 39 again, now with 420.
        const int slot = 39 + k % 120;
        const int value = 300 + k;
        // Set before SetParam, so that the watch is already looking for the slot when its frame
        // arrives.
        rig.watch.watched = slot;
        // Changes arrive at random points of the service loop's rhythm.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + (k * 7919) % 60000));
        const auto t0 = Clock::now();
        SetParam(rig.link, slot, value);
        const bool sent = rig.WaitFor(
            [&] {
                // Held only for the comparison and released before WaitFor sleeps, so the observer
                // is not kept waiting between polls.
                std::lock_guard guard(rig.watch.lock);
                return rig.watch.seenValue == value;
            },
            std::chrono::seconds(5));
        std::lock_guard guard(rig.watch.lock);
        // Uses the time noted on the frame's arrival, so the polling interval adds nothing to the
        // latency. A change not seen within five seconds is left out, which shows in the printed
        // count.
        if (sent) latencies.push_back(Ms(rig.watch.seen - t0));
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) return;
    // With all 300 samples the median is index 150, p99 is index 297 and the maximum is index 299.
    std::printf("SetParam to frame: %zu changes, median %.1f ms, p99 %.1f ms, max %.1f ms\n",
                latencies.size(), latencies[latencies.size() / 2],
                latencies[latencies.size() * 99 / 100], latencies.back());
}

void LoadPreset() {
    const auto folder = std::filesystem::temp_directory_path() / "qv_link_bench";
    std::filesystem::create_directories(folder);
    // Redirected before the Rig is built, so the engine works with the temporary folders from the
    // start.
    OverrideFolders(folder.string(), (folder / "user").string());
    Rig rig;
    Faults faults;
    faults.latencyMs = 1;
    rig.sim.SetFaults(faults);
    rig.WaitFor([&] { return rig.engine->CurrentPhase() == LinkEngine::Phase::Serving; },
                std::chrono::seconds(30));
    // The count is read before the request, so a job that finishes before the wait begins is still
    // noticed.
    auto done = rig.engine->JobsDone();
    rig.engine->RequestJob(JobRequest::SavePreset("bench"));
    rig.WaitFor([&] { return rig.engine->JobsDone() > done; }, std::chrono::seconds(30));
    // Sets 120 slots in the processor directly, after the save, so that its state can differ from
    // the preset about to be loaded.
    for (int s = 39; s < 159; ++s) rig.sim.SetValue(s, 1);
    done = rig.engine->JobsDone();
    const auto t0 = Clock::now();
    rig.engine->RequestJob(JobRequest::LoadPreset("bench"));
    rig.WaitFor([&] { return rig.engine->JobsDone() > done; }, std::chrono::seconds(60));
    std::printf("load preset (274 slots, 1 ms replies, read-back included): %.0f ms\n",
                Ms(Clock::now() - t0));
    OverrideFolders(std::nullopt, std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qv

// Each measurement builds its own Rig, so no parameter change or simulator setting carries over to
// the next.
int main() {
    qv::ConnectToReady();
    qv::SetParamLatency();
    qv::LoadPreset();
    return 0;
}
