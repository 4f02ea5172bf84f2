/*
 * Drives one link engine for one command and turns its asynchronous reports into exit statuses.
 * The command's thread asks for something and polls in WaitUntil, while callbacks from the link
 * threads update the host's counts and the two locked trackers, writes_ and readBack_. Connect
 * must succeed before RunJob or Write is used. Write waits for confirmations, then has CheckHeld
 * compare what the processor really holds.
 */
#include "cli/device_session.h"

#include <algorithm>
#include <iostream>
#include <ostream>
#include <thread>

#include "cli/cli_context.h"
#include "link/param_sync.h"
#include "platform/os/interrupt.h"
#include "platform/os/terminal.h"

namespace qv {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(5);
// A processor that keeps losing the link over the same writes is not asked for ever.
constexpr int kMaxRewrites = 3;

bool IsTerminal(const CliContext& context) {
    // Only the real standard error gets a progress bar, and only on a terminal.
    return &context.err == &std::cerr && StandardErrorIsTerminal();
}

LinkFactory::Options FactoryOptions(const DeviceSession::Hooks& hooks) {
    LinkFactory::Options options;
    options.sim = hooks.sim;
    options.timeScale = hooks.timeScale;
    return options;
}

}  // namespace

// The callbacks are put into link_ before the engine is made from it. They capture `this`, so the
// session must stay in place while the link runs.
DeviceSession::DeviceSession(const LinkSpec& spec, CliContext& context, Options options)
    : context_(context),
      timeout_(options.timeout),
      host_(context.err, CliHost::Options{IsTerminal(context), options.quiet}),
      factory_(spec, FactoryOptions(options.hooks)) {
    link_.host = &host_;
    link_.writeConfirmed = [this](int slot) {
        std::lock_guard guard(writes_.lock);
        writes_.waiting.erase(slot);
    };
    // The erase test ignores reports about slots that Write is not waiting for, so they are not
    // named as failures.
    link_.writeGivenUp = [this](int slot) {
        std::lock_guard guard(writes_.lock);
        if (writes_.waiting.erase(slot) > 0) writes_.givenUp.insert(slot);
    };
    // Called for values nobody here asked for too; outside CheckHeld the waiting set is empty and
    // they are dropped.
    link_.valueRead = [this](int slot, std::uint16_t value) {
        std::lock_guard guard(readBack_.lock);
        if (readBack_.waiting.erase(slot) > 0) readBack_.held[slot] = value;
    };
    // The link the user named; the settings' link type plays no part.
    engine_ = factory_.MakeEngine(link_, options.hooks.timeScale);
}

// Stops and destroys the engine while link_, host_ and the trackers used by its callbacks still
// exist.
DeviceSession::~DeviceSession() {
    engine_->StopLink();
    engine_.reset();
}

// Tests `done` first, so a condition already met wins over an interrupt or a passed deadline. Each
// call starts a fresh time-out: with 20 seconds, Write and its read-back can take about 40
// together.
bool DeviceSession::WaitUntil(const std::function<bool()>& done) const {
    const auto end = std::chrono::steady_clock::now() + timeout_;
    while (!done()) {
        // An interrupted client waits for nothing more; the session's end stops the link.
        if (InterruptSignal() != 0) return false;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

int DeviceSession::Connect() {
    if (!engine_->StartLink()) return kDeviceFailed;
    const bool ready = WaitUntil([&] {
        return engine_->CurrentPhase() == LinkEngine::Phase::Serving || host_.BoxCount() > 0;
    });
    // Tested before `ready`, because the wait also ends with true when a box appears.
    if (host_.BoxCount() > 0) return kDeviceFailed;
    if (InterruptSignal() != 0) return InterruptedStatus();
    if (!ready) {
        context_.err << "qv418n-cli: the processor did not answer within the time-out\n";
        return kDeviceTimedOut;
    }
    return 0;
}

std::optional<JobOutcome> DeviceSession::RunJob(const JobRequest& request) {
    // Counted before the request, so an outcome that comes at once is not missed. With 2 outcomes
    // so far, the new one has index 2.
    const std::size_t before = host_.OutcomeCount();
    host_.BeginJob();
    engine_->RequestJob(request);
    if (!WaitUntil([&] { return host_.OutcomeCount() > before; })) {
        if (InterruptSignal() == 0)
            context_.err << "qv418n-cli: the processor did not finish in time\n";
        return std::nullopt;
    }
    return host_.Outcome(before);
}

int DeviceSession::Write(const std::vector<std::pair<int, std::int32_t>>& values) {
    // Skips confirmed slots, so a rewrite after a reconnection sends just those still open.
    auto setWaiting = [&] {
        std::lock_guard guard(writes_.lock);
        for (const auto& [slot, value] : values) {
            if (writes_.waiting.count(slot) > 0) SetParam(link_, slot, value);
        }
    };
    {
        // Filled before the first SetParam: a confirmation arriving earlier would find nothing to
        // erase, and its slot would then wait until the time-out.
        std::lock_guard guard(writes_.lock);
        for (const auto& [slot, value] : values) writes_.waiting.insert(slot);
    }
    setWaiting();
    // Unconfirmed writes survive a reconnection and go out again on the new connection; the
    // session marks them once more after each one, and gives them up after a few.
    std::uint32_t setups = engine_->SetupCount();
    const bool done = WaitUntil([&] {
        if (engine_->SetupCount() != setups &&
            engine_->CurrentPhase() == LinkEngine::Phase::Serving) {
            setups = engine_->SetupCount();
            std::unique_lock guard(writes_.lock);
            // The old count is compared: at 0, 1 and 2 the slots are written again, and the fourth
            // reconnection gives them up. Emptying `waiting` also ends the wait.
            if (writes_.rewrites++ >= kMaxRewrites) {
                writes_.givenUp.insert(writes_.waiting.begin(), writes_.waiting.end());
                writes_.waiting.clear();
            }
            // setWaiting takes the same non-recursive mutex, so holding it here would deadlock.
            guard.unlock();
            setWaiting();
        }
        std::lock_guard guard(writes_.lock);
        return writes_.waiting.empty();
    });
    std::lock_guard guard(writes_.lock);
    auto list = [&](const char* what, const std::set<int>& slots) {
        context_.err << "qv418n-cli: " << what << ':';
        for (int slot : slots) context_.err << ' ' << slot;
        context_.err << '\n';
    };
    if (!done && InterruptSignal() != 0) {
        list("writes not confirmed when interrupted, slots", writes_.waiting);
        return InterruptedStatus();
    }
    if (!done) {
        list("writes not confirmed in time, slots", writes_.waiting);
        return kDeviceTimedOut;
    }
    int status = 0;
    if (!writes_.givenUp.empty()) {
        list("the processor never confirmed slots", writes_.givenUp);
        status = kDeviceFailed;
    }
    const int held = CheckHeld(values);
    // The read-back runs even after slots were given up, so differing values are named too, but
    // the earlier failure decides the status.
    return status != 0 ? status : held;
}

int DeviceSession::CheckHeld(const std::vector<std::pair<int, std::int32_t>>& values) {
    {
        std::lock_guard guard(readBack_.lock);
        // Values from an earlier write must not pass for this read-back.
        readBack_.held.clear();
        for (const auto& [slot, value] : values) readBack_.waiting.insert(slot);
    }
    // Asked again now and then: a read or its answer may be lost on the way.
    constexpr auto kAskAgain = std::chrono::milliseconds(500);
    // The clock's epoch stands for "not asked yet", so the first pass asks at once; later passes
    // ask again just for slots still missing.
    auto asked = std::chrono::steady_clock::time_point{};
    const bool done = WaitUntil([&] {
        std::lock_guard guard(readBack_.lock);
        if (readBack_.waiting.empty()) return true;
        if (std::chrono::steady_clock::now() - asked >= kAskAgain) {
            asked = std::chrono::steady_clock::now();
            for (int slot : readBack_.waiting) link_.table[slot].readRequest = 1;
        }
        return false;
    });
    std::lock_guard guard(readBack_.lock);
    if (!done) {
        readBack_.waiting.clear();
        context_.err << "qv418n-cli: the processor did not report the values written in time\n";
        return InterruptSignal() != 0 ? InterruptedStatus() : kDeviceTimedOut;
    }
    int status = 0;
    for (const auto& [slot, value] : values) {
        const std::uint16_t held = readBack_.held[slot];
        // Compared as 16 bits: -1 asked for matches 65535 held.
        if (held == static_cast<std::uint16_t>(value & 0xFFFF)) continue;
        context_.err << "qv418n-cli: slot " << slot << ": asked for " << value
                     << ", the processor holds " << held << '\n';
        status = kDeviceFailed;
    }
    return status;
}

}  // namespace qv
