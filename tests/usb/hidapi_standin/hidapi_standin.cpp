/*
 * Answers hidapi's C calls with the devices of the FakeHidBackend last given to PlayHidDevices.
 * Enumerating and opening copy that pointer under one mutex and use it after letting go; an opened
 * handle then lives in a hid_device_ until hid_close deletes it. Reads and writes go straight to
 * that handle and add their outcome to shared counters, which tests fetch as a copy. The backend
 * is not owned, so it has to outlive the calls that use it.
 */
#include "tests/usb/hidapi_standin/hidapi_standin.h"

#include <hidapi.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "sim/usb/fake_hid_backend.h"

// The library's opaque device: one open handle of a fake device and its last error.
struct hid_device_ {
    std::unique_ptr<qv::HidHandle> handle;
    // Empty until a read or write fails; a later success leaves the text in place.
    std::wstring error;
};

namespace qv::test {
namespace {

// Writes wait this long for a stalled device before they fail, as the kernel would give up.
constexpr std::uint32_t kWriteLimitMs = 100;

// Guards the three variables below. It is not held while a fake device reads or writes, so a
// waiting read cannot hold up a write on another thread.
std::mutex lock;
FakeHidBackend* playing = nullptr;
// Runs on when the backend changes, so a test compares with an earlier copy or resets it first.
HidapiCalls calls;
// A failed open has no hid_device_ to keep its text in, so it goes here.
std::wstring lastError;

// `fn` runs with the mutex held and must not call anything that takes it again: std::mutex is not
// recursive.
template <typename Fn>
void Count(Fn&& fn) {
    std::lock_guard guard(lock);
    fn(calls);
}

char* CopyText(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

void PlayHidDevices(FakeHidBackend* backend) {
    std::lock_guard guard(lock);
    playing = backend;
}

HidapiCalls HidapiCallCounts() {
    std::lock_guard guard(lock);
    return calls;
}

void ResetHidapiCallCounts() {
    std::lock_guard guard(lock);
    calls = {};
}

}  // namespace qv::test

using qv::test::Count;
using qv::test::HidapiCalls;

extern "C" {

int hid_init(void) {
    Count([](HidapiCalls& c) { ++c.init; });
    return 0;
}

int hid_exit(void) {
    Count([](HidapiCalls& c) { ++c.exit; });
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendorId, unsigned short productId) {
    qv::FakeHidBackend* backend = nullptr;
    {
        std::lock_guard guard(qv::test::lock);
        qv::test::calls.enumerations.emplace_back(vendorId, productId);
        backend = qv::test::playing;
    }
    if (backend == nullptr) return nullptr;
    hid_device_info* first = nullptr;
    // `next` points at the link to fill: first `first`, then the latest entry's own `next`. The
    // list so keeps the backend's order, and the zeroed last entry ends it.
    hid_device_info** next = &first;
    for (const qv::HidDeviceInfo& info : backend->Enumerate(vendorId, productId)) {
        auto* entry = new hid_device_info{};
        entry->path = qv::test::CopyText(info.path);
        entry->vendor_id = info.vendorId;
        entry->product_id = info.productId;
        *next = entry;
        next = &entry->next;
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devices) {
    // A null list is counted too, so handing back an empty result still balances its enumeration.
    Count([](HidapiCalls& c) { ++c.listsFreed; });
    while (devices != nullptr) {
        hid_device_info* next = devices->next;
        delete[] devices->path;
        delete devices;
        devices = next;
    }
}

hid_device* hid_open_path(const char* path) {
    qv::FakeHidBackend* backend = nullptr;
    {
        std::lock_guard guard(qv::test::lock);
        // Counts attempts, so successful opens are opens - failedOpens.
        ++qv::test::calls.opens;
        backend = qv::test::playing;
    }
    std::unique_ptr<qv::HidHandle> handle =
        backend != nullptr ? backend->Open(path) : std::unique_ptr<qv::HidHandle>();
    if (!handle) {
        std::lock_guard guard(qv::test::lock);
        ++qv::test::calls.failedOpens;
        qv::test::lastError = L"cannot open the device";
        return nullptr;
    }
    return new hid_device_{std::move(handle), {}};
}

void hid_close(hid_device* device) {
    if (device == nullptr) return;
    Count([](HidapiCalls& c) { ++c.closes; });
    delete device;
}

int hid_read_timeout(hid_device* device, unsigned char* data, size_t length, int milliseconds) {
    qv::HidReport report{};
    // hidapi takes a negative time as "wait without limit"; INT_MAX milliseconds, about 24 days,
    // comes close enough.
    const auto wait = static_cast<std::uint32_t>(milliseconds < 0 ? INT_MAX : milliseconds);
    const int n = device->handle->ReadReport(report.data(), report.size(), wait);
    Count([n](HidapiCalls& c) {
        ++c.reads;
        if (n == 0) ++c.readTimeouts;
        if (n < 0) ++c.failedReads;
    });
    if (n < 0) {
        device->error = L"the device is gone";
        return -1;
    }
    if (n == 0) return 0;
    // An unnumbered report (identifier 0) is handed over without its identifier.
    const std::size_t got = std::min(static_cast<std::size_t>(n) - 1, length);
    // With n = 65 and room for 64, bytes 1 to 64 are copied; a smaller buffer loses the rest of
    // the report.
    std::memcpy(data, report.data() + 1, got);
    return static_cast<int>(got);
}

int hid_write(hid_device* device, const unsigned char* data, size_t length) {
    const int n = device->handle->WriteReport(data, length, qv::test::kWriteLimitMs);
    Count([n](HidapiCalls& c) {
        ++c.writes;
        if (n < 0) ++c.failedWrites;
    });
    if (n < 0) device->error = L"the device is gone";
    return n < 0 ? -1 : n;
}

// Never null, as the library promises.
const wchar_t* hid_error(hid_device* device) {
    // The text belongs to the device: the pointer is good only until its next failed call or
    // hid_close.
    if (device != nullptr) return device->error.empty() ? L"Success" : device->error.c_str();
    std::lock_guard guard(qv::test::lock);
    return qv::test::lastError.empty() ? L"Success" : qv::test::lastError.c_str();
}

}  // extern "C"
