/*
 * Keeps HID devices in memory, so that a program can list, open, read and write them while a test
 * or simulator plays the device. A handle carries the generation that was current when it was
 * opened and passes it with each read and write; unplugging or dropping the connection raises the
 * device's generation, which kills the older handles at once. Readers and stalled writers wait on
 * one condition variable. The backend's lock may be held while a device's lock is taken, and the
 * device code takes no backend lock in return.
 */
#include "sim/usb/fake_hid_backend.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace qv {

// One open connection to a fake device. It shares ownership, so the device outlives the backend if
// a handle is still around, and it counts as open until it is destroyed, even once its generation
// is dead.
class FakeHidHandle : public HidHandle {
  public:
    FakeHidHandle(std::shared_ptr<FakeHidDevice> device, std::uint64_t generation)
        : device_(std::move(device)), generation_(generation) {}
    ~FakeHidHandle() override { device_->CloseHandle(); }
    FakeHidHandle(const FakeHidHandle&) = delete;
    FakeHidHandle& operator=(const FakeHidHandle&) = delete;

    int ReadReport(std::uint8_t* report, std::size_t size, std::uint32_t timeoutMs) override {
        return device_->Read(generation_, report, size, timeoutMs);
    }
    int WriteReport(const std::uint8_t* report, std::size_t size,
                    std::uint32_t timeoutMs) override {
        return device_->Write(generation_, report, size, timeoutMs);
    }

  private:
    std::shared_ptr<FakeHidDevice> device_;
    std::uint64_t generation_;
};

FakeHidDevice::FakeHidDevice(std::string path, std::uint16_t vendorId, std::uint16_t productId)
    : info_{std::move(path), vendorId, productId} {}

void FakeHidDevice::SetOutputSink(OutputSink sink) {
    // The lock is held while a sink runs, so this waits for a running sink to return. Afterwards
    // the old sink is not called again.
    std::lock_guard guard(sinkLock_);
    sink_ = std::move(sink);
}

void FakeHidDevice::PushInput(const HidReport& report) {
    {
        std::lock_guard guard(lock_);
        // Input sent while the device is unplugged is lost, not kept for the next connection.
        if (!present_) return;
        input_.push_back(report);
    }
    // Stalled writers wait on the same variable, so waking just one thread could miss the reader.
    changed_.notify_all();
}

// Needs lock_ held, and the caller must notify changed_ after releasing it, or waiting reads and
// stalled writes would sleep on until their time-out. Queued input goes too, so a new handle does
// not read reports meant for an old one.
void FakeHidDevice::InvalidateLocked() {
    ++generation_;
    input_.clear();
}

void FakeHidDevice::Unplug() {
    {
        std::lock_guard guard(lock_);
        present_ = false;
        InvalidateLocked();
    }
    changed_.notify_all();
}

void FakeHidDevice::Replug() {
    std::lock_guard guard(lock_);
    // The generation stays as Unplug left it. A handle opened in generation 0 is dead once Unplug
    // makes it 1, and remains so here; a handle opened from now on gets 1 and works.
    present_ = true;
}

void FakeHidDevice::DropConnection() {
    {
        std::lock_guard guard(lock_);
        InvalidateLocked();
    }
    changed_.notify_all();
}

void FakeHidDevice::SetAccessible(bool accessible) {
    std::lock_guard guard(lock_);
    accessible_ = accessible;
}

void FakeHidDevice::SetWriteStalled(bool stalled) {
    std::lock_guard guard(lock_);
    // A write already waiting is not woken by this. It looks at the flag again when its time is
    // up, and goes through if the stall has been lifted by then.
    writeStalled_ = stalled;
}

bool FakeHidDevice::Present() const {
    std::lock_guard guard(lock_);
    return present_;
}

bool FakeHidDevice::Accessible() const {
    std::lock_guard guard(lock_);
    return accessible_;
}

int FakeHidDevice::OpenHandles() const {
    std::lock_guard guard(lock_);
    return openHandles_;
}

int FakeHidDevice::WriteAttempts() const {
    std::lock_guard guard(lock_);
    return writeAttempts_;
}

int FakeHidDevice::FailedWrites() const {
    std::lock_guard guard(lock_);
    return failedWrites_;
}

std::vector<HidReport> FakeHidDevice::Written() const {
    std::lock_guard guard(lock_);
    return written_;
}

bool FakeHidDevice::OpenHandle(std::uint64_t& generation) {
    std::lock_guard guard(lock_);
    if (!present_ || !accessible_) return false;
    ++openHandles_;
    // Taken under the same lock as the presence check, so an unplug cannot slip in between and
    // leave a dead device with a live handle.
    generation = generation_;
    return true;
}

void FakeHidDevice::CloseHandle() {
    std::lock_guard guard(lock_);
    --openHandles_;
}

// Returns the number of bytes copied, 0 when the time-out passes without input, or -1 when the
// handle is dead.
int FakeHidDevice::Read(std::uint64_t generation, std::uint8_t* report, std::size_t size,
                        std::uint32_t timeoutMs) {
    std::unique_lock guard(lock_);
    const auto ready = [&] { return generation != generation_ || !input_.empty(); };
    if (!changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready)) return 0;
    // Tested before the queue is touched: a dead handle must not take input that belongs to a
    // newer one.
    if (generation != generation_) return -1;
    const HidReport next = input_.front();
    input_.pop_front();
    // A small buffer gets the start of the report; the rest is lost, as the report has already
    // left the queue.
    const std::size_t n = std::min(size, next.size());
    std::memcpy(report, next.data(), n);
    return static_cast<int>(n);
}

int FakeHidDevice::Write(std::uint64_t generation, const std::uint8_t* report, std::size_t size,
                         std::uint32_t timeoutMs) {
    HidReport copy{};
    {
        std::unique_lock guard(lock_);
        ++writeAttempts_;
        if (writeStalled_ && generation == generation_) {
            // The write never completes; it fails when its time is up (or the device goes).
            changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return generation != generation_; });
        }
        // Both conditions are read again, because the wait gave up the lock and either may have
        // changed meanwhile.
        if (generation != generation_ || writeStalled_) {
            ++failedWrites_;
            return -1;
        }
        std::memcpy(copy.data(), report, std::min(size, copy.size()));
        written_.push_back(copy);
    }
    // The sink runs without lock_, so it may call PushInput or the observers. It must not write to
    // this device or set a new sink, since sinkLock_ is already held by this thread.
    std::lock_guard guard(sinkLock_);
    if (sink_) sink_(copy);
    return static_cast<int>(std::min(size, copy.size()));
}

std::shared_ptr<FakeHidDevice> FakeHidBackend::AddDevice(std::string path, std::uint16_t vendorId,
                                                         std::uint16_t productId) {
    auto device = std::make_shared<FakeHidDevice>(std::move(path), vendorId, productId);
    std::lock_guard guard(lock_);
    devices_.push_back(device);
    return device;
}

std::vector<HidDeviceInfo> FakeHidBackend::Enumerate(std::uint16_t vendorId,
                                                     std::uint16_t productId) {
    std::lock_guard guard(lock_);
    ++enumerateCalls_;
    std::vector<HidDeviceInfo> found;
    for (const auto& d : devices_) {
        const HidDeviceInfo& info = d->Info();
        // As with the HID library, 0 lists every vendor or every product.
        if (d->Present() && (vendorId == 0 || info.vendorId == vendorId) &&
            (productId == 0 || info.productId == productId)) {
            found.push_back(info);
        }
    }
    return found;
}

std::shared_ptr<FakeHidDevice> FakeHidBackend::Find(const std::string& path) const {
    std::lock_guard guard(lock_);
    for (const auto& d : devices_) {
        if (d->Info().path == path) return d;
    }
    return nullptr;
}

std::unique_ptr<HidHandle> FakeHidBackend::Open(const std::string& path) {
    // Find returns its own reference and releases the backend's lock, so opening does not depend
    // on the device staying in the list.
    std::shared_ptr<FakeHidDevice> device = Find(path);
    std::uint64_t generation = 0;
    if (!device || !device->OpenHandle(generation)) return nullptr;
    return std::make_unique<FakeHidHandle>(std::move(device), generation);
}

bool FakeHidBackend::CanAccess(const std::string& path) {
    std::shared_ptr<FakeHidDevice> device = Find(path);
    return device && device->Accessible();
}

int FakeHidBackend::EnumerateCalls() const {
    std::lock_guard guard(lock_);
    return enumerateCalls_;
}

}  // namespace qv
