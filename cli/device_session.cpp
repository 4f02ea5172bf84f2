#include "cli/device_session.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <thread>

#include "cli/cli_context.h"
#include "link/link_times.h"
#include "link/network/net_connector.h"
#include "link/network/tcp_transport.h"
#include "link/param_sync.h"
#include "link/parser.h"
#include "link/probe_connector.h"
#include "link/serial/serial_connector.h"
#include "link/usb/usb_connector.h"
#include "sim/in_process_link.h"
#include "sim/virtual_processor.h"

namespace qv {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(5);
// A processor that keeps losing the link over the same writes is not asked for ever.
constexpr int kMaxRewrites = 3;

bool IsTerminal(const CliContext& context) {
    // Only the real standard error gets a progress bar, and only on a terminal.
    return &context.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

}  // namespace

DeviceSession::DeviceSession(const LinkSpec& spec, CliContext& context,
                             std::chrono::milliseconds timeout, Hooks hooks)
    : context_(context), timeout_(timeout), host_(context.err, IsTerminal(context)) {
    link_.host = &host_;
    link_.writeConfirmed = [this](int slot) {
        std::lock_guard guard(writes_.lock);
        writes_.waiting.erase(slot);
    };
    link_.writeGivenUp = [this](int slot) {
        std::lock_guard guard(writes_.lock);
        if (writes_.waiting.erase(slot) > 0) writes_.givenUp.insert(slot);
    };
    LinkEngine::Options options;
    options.timeScale = hooks.timeScale;
    options.readSettings = false;
    engine_ = std::make_unique<LinkEngine>(link_, MakeFactory(spec, hooks), options);
}

// The connector for the link the user named; the settings' link type plays no part.
LinkEngine::ConnectorFactory DeviceSession::MakeFactory(const LinkSpec& spec, const Hooks& hooks) {
    switch (spec.kind) {
        case LinkSpec::Kind::Sim: {
            VirtualProcessor* sim = hooks.sim;
            if (sim == nullptr) {
                ownSim_ = std::make_unique<VirtualProcessor>();
                sim = ownSim_.get();
            }
            transport_ = std::make_unique<InProcessTransport>(
                *sim,
                [this](const std::uint8_t* data, std::size_t n) { ParseReceived(link_, data, n); });
            return ProbeFactory({kLinkUsb, "-SIM", link_times::kProbeWait});
        }
        case LinkSpec::Kind::Tcp:
            transport_ =
                std::make_unique<TcpTransport>(link_, spec.host, spec.port, hooks.timeScale);
            return ProbeFactory({kLinkNetwork, "-NET", link_times::kNetworkProbeWait});
        case LinkSpec::Kind::Usb:
            return [this](std::int32_t, std::int32_t) { return MakeUsbConnector(link_); };
        case LinkSpec::Kind::Serial:
        case LinkSpec::Kind::Bluetooth: {
            const std::int32_t mode =
                spec.kind == LinkSpec::Kind::Bluetooth ? kLinkBluetooth : kLinkSerial;
            const SerialTarget target{spec.path, spec.baudRate};
            return [this, mode, target](std::int32_t, std::int32_t) {
                return MakeFixedSerialConnector(link_, mode, target);
            };
        }
        case LinkSpec::Kind::Net:
            return [this](std::int32_t, std::int32_t) {
                return std::make_unique<NetConnector>(link_, NetConfig::Product());
            };
    }
    return {};
}

LinkEngine::ConnectorFactory DeviceSession::ProbeFactory(ProbeConnector::Params params) {
    return [this, params](std::int32_t, std::int32_t) {
        return std::make_unique<ProbeConnector>(*transport_, params);
    };
}

DeviceSession::~DeviceSession() {
    engine_->StopLink();
    engine_.reset();
    if (transport_) transport_->Close();
}

bool DeviceSession::WaitUntil(const std::function<bool()>& done) const {
    const auto end = std::chrono::steady_clock::now() + timeout_;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

int DeviceSession::Connect() {
    if (!engine_->StartLink()) return kDeviceFailed;
    const bool ready = WaitUntil([&] {
        return engine_->CurrentPhase() == LinkEngine::Phase::Serving || host_.FailedSince(0);
    });
    if (host_.FailedSince(0)) return kDeviceFailed;
    if (!ready) {
        context_.err << "qv418n-cli: the processor did not answer within the time-out\n";
        return kDeviceTimedOut;
    }
    return 0;
}

int DeviceSession::RunJob(int job) {
    const std::uint32_t before = engine_->JobsDone();
    const std::size_t boxes = host_.BoxCount();
    link_.state.JobFlags[job] = 1;
    if (!WaitUntil([&] { return engine_->JobsDone() > before; })) {
        context_.err << "qv418n-cli: the processor did not finish in time\n";
        return kDeviceTimedOut;
    }
    return host_.FailedSince(boxes) ? kDeviceFailed : 0;
}

int DeviceSession::Write(const std::vector<std::pair<int, std::int32_t>>& values) {
    auto setWaiting = [&] {
        std::lock_guard guard(writes_.lock);
        for (const auto& [slot, value] : values) {
            if (writes_.waiting.count(slot) > 0) SetParam(link_, slot, value);
        }
    };
    {
        std::lock_guard guard(writes_.lock);
        for (const auto& [slot, value] : values) writes_.waiting.insert(slot);
    }
    setWaiting();
    // A reconnection clears the pending marks: what was not confirmed by then is written again,
    // a few times at most.
    std::uint32_t setups = engine_->SetupCount();
    const bool done = WaitUntil([&] {
        if (engine_->SetupCount() != setups &&
            engine_->CurrentPhase() == LinkEngine::Phase::Serving) {
            setups = engine_->SetupCount();
            std::unique_lock guard(writes_.lock);
            if (writes_.rewrites++ >= kMaxRewrites) {
                writes_.givenUp.insert(writes_.waiting.begin(), writes_.waiting.end());
                writes_.waiting.clear();
            }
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
    if (!done) {
        list("writes not confirmed in time, slots", writes_.waiting);
        return kDeviceTimedOut;
    }
    if (!writes_.givenUp.empty()) {
        list("the processor never confirmed slots", writes_.givenUp);
        return kDeviceFailed;
    }
    return 0;
}

}  // namespace qv
