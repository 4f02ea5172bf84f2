#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "cli/cli_host.h"
#include "connect/link_factory.h"
#include "connect/link_spec.h"
#include "link/device_job.h"
#include "link/link_context.h"
#include "link/link_engine.h"

namespace qv {

class VirtualProcessor;
struct CliContext;

// Exit statuses of the device commands beyond 0 and the usage error.
inline constexpr int kDeviceFailed = 1;    // a failure notice, a refusal, no acknowledgement
inline constexpr int kDeviceTimedOut = 3;  // the processor was not reached in time

// One run of the real link engine for one command of the headless client: connects, lets the
// engine do its full read, runs jobs and writes, and stops the link cleanly when it ends.
class DeviceSession {
  public:
    struct Hooks {
        // Tests bring their own virtual processor (with faults) for the "sim" link.
        VirtualProcessor* sim = nullptr;
        double timeScale = 1.0;
    };
    struct Options {
        std::chrono::milliseconds timeout{20000};
        // Only failures are printed (no progress bar, no advice, no success notices).
        bool quiet = false;
        Hooks hooks;
    };

    DeviceSession(const LinkSpec& spec, CliContext& context, Options options);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Links and waits until the connection set-up (full read, mode names) is done.
    // 0, kDeviceFailed when a failure notice was shown, kDeviceTimedOut.
    int Connect();

    // Asks for a device job and waits for its outcome; nothing when it did not end in time (the
    // error stream says so).
    std::optional<JobOutcome> RunJob(const JobRequest& request);

    // Writes the values and serves until the processor has confirmed each one. Slots the engine
    // gives up on are named on the error stream (kDeviceFailed).
    int Write(const std::vector<std::pair<int, std::int32_t>>& values);

    LinkContext& Link() { return link_; }

  private:
    // Which written slots still wait for their confirmation. The link threads report into it
    // for the whole session, so it lives as long as the link does.
    struct WriteTracker {
        std::mutex lock;
        std::set<int> waiting;
        std::set<int> givenUp;
        int rewrites = 0;  // times the waiting slots were written again after a reconnection
    };

    // The values read back from the processor after a write, by slot.
    struct ReadBack {
        std::mutex lock;
        std::set<int> waiting;
        std::map<int, std::uint16_t> held;
    };

    bool WaitUntil(const std::function<bool()>& done) const;
    // Reads the written slots back and names each one the processor holds another value of than
    // the one asked for (it keeps values within limits of its own, whatever it confirmed).
    // 0, kDeviceFailed when one differs, kDeviceTimedOut when the values did not come.
    int CheckHeld(const std::vector<std::pair<int, std::int32_t>>& values);

    CliContext& context_;
    WriteTracker writes_;
    ReadBack readBack_;
    std::chrono::milliseconds timeout_;
    LinkContext link_;
    CliHost host_;
    LinkFactory factory_;
    std::unique_ptr<LinkEngine> engine_;
};

}  // namespace qv
