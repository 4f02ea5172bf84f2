#include "sim/in_process_link.h"

namespace qv {

InProcessTransport::InProcessTransport(VirtualProcessor& sim, Sink sink)
    : wire_(sim), sink_(std::move(sink)) {}

InProcessTransport::~InProcessTransport() {
    Close();
}

namespace {
// The transport whose receive thread is running here, if any.
thread_local const InProcessTransport* tReceiving = nullptr;
}  // namespace

bool InProcessTransport::Open() {
    std::lock_guard life(lifecycle_);
    CloseLocked();
    {
        std::lock_guard guard(lock_);
        if (unplugged_) return false;
    }
    wire_.Attach();
    {
        std::lock_guard guard(lock_);
        stop_ = false;
        connected_ = true;
        inbound_.clear();
        alive_ = true;
    }
    worker_ = std::thread(&InProcessTransport::Run, this);
    return true;
}

void InProcessTransport::Close() {
    if (tReceiving == this) {
        // A sink that closes the link from the receive thread cannot wait for that thread; it
        // ends at its next check and is joined by the next Open, Close or the destructor.
        StopWorker();
        wire_.Detach();
        return;
    }
    // Open and Close come from the link thread and from whoever stops the link; one at a time,
    // so a close cannot slip between an open's start and its new receive thread.
    std::lock_guard life(lifecycle_);
    CloseLocked();
}

void InProcessTransport::StopWorker() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
        DropLocked();
    }
    wake_.notify_all();
}

void InProcessTransport::CloseLocked() {
    StopWorker();
    if (worker_.joinable()) worker_.join();
    wire_.Detach();
}

bool InProcessTransport::Write(std::span<const std::uint8_t> frame) {
    {
        std::lock_guard guard(lock_);
        if (!connected_) return false;
        inbound_.emplace_back(frame.begin(), frame.end());
    }
    wake_.notify_all();
    return true;
}

bool InProcessTransport::Delivered() const {
    std::lock_guard guard(lock_);
    return inbound_.empty() && !feeding_;
}

bool InProcessTransport::Alive() const {
    return alive_.load();
}

void InProcessTransport::Unplug() {
    {
        std::lock_guard guard(lock_);
        unplugged_ = true;
        DropLocked();
    }
    wake_.notify_all();
}

void InProcessTransport::Replug() {
    std::lock_guard guard(lock_);
    unplugged_ = false;
}

void InProcessTransport::DropLocked() {
    connected_ = false;
    alive_ = false;
    inbound_.clear();
}

void InProcessTransport::Run() {
    tReceiving = this;
    std::unique_lock guard(lock_);
    const auto hasWork = [this] { return stop_ || (connected_ && !inbound_.empty()); };
    while (!stop_) {
        // A dead connection delivers nothing more; the thread only waits to be stopped.
        const auto next = connected_ ? wire_.NextWake() : std::nullopt;
        if (next) {
            wake_.wait_until(guard, *next, hasWork);
        } else {
            wake_.wait(guard, hasWork);
        }
        if (stop_) break;
        if (!connected_) continue;
        std::deque<std::vector<std::uint8_t>> frames;
        frames.swap(inbound_);
        feeding_ = true;
        guard.unlock();

        for (const auto& frame : frames) wire_.Feed(frame.data(), frame.size());
        for (const auto& reply : wire_.TakeDue(ReplyWire::Clock::now())) {
            if (!alive_.load()) break;  // closed or unplugged meanwhile: the rest is lost
            sink_(reply.data(), reply.size());
        }
        const bool drop = wire_.ShouldDrop();
        // The processor's side of the line ends with the drop, not when the program closes.
        if (drop) wire_.Detach();

        guard.lock();
        feeding_ = false;
        if (drop) DropLocked();
    }
}

}  // namespace qv
