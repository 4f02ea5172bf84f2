// The program's real hidapi backend, run end to end through the link engine against the hidapi
// stand-in: the library's C functions, played by devices in memory.
#include "link/usb/hidapi/hidapi_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/param_sync.h"
#include "link/usb/usb_connector.h"
#include "sim/usb/fake_hid_backend.h"
#include "sim/usb/usb_report_adapter.h"
#include "tests/engine/engine_fixture.h"
#include "tests/usb/hidapi_standin/hidapi_standin.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Eventually;
using namespace std::chrono_literals;

constexpr double kScale = 0.05;

class HidapiBackendTest : public ::testing::Test {
  protected:
    HidapiBackendTest() {
        link.host = &host;
        test::PlayHidDevices(&devices);
        adapter.Start();
    }
    ~HidapiBackendTest() override {
        engine.StopLink();
        adapter.Stop();
        test::PlayHidDevices(nullptr);
        fs::remove_all(folder);
    }

    // A device node the backend may open (the library is the stand-in; the node only has to be
    // there for the access check).
    std::shared_ptr<FakeHidDevice> AddDevice(const std::string& name, std::uint16_t vendorId,
                                             std::uint16_t productId) {
        const fs::path node = folder / name;
        std::ofstream(node) << "";
        return devices.AddDevice(node.string(), vendorId, productId);
    }
    bool Serving() const { return engine.CurrentPhase() == LinkEngine::Phase::Serving; }
    bool LinkingSeen() const {
        const auto statuses = host.Statuses();
        return std::find(statuses.begin(), statuses.end(), 1) != statuses.end();
    }

    // Made before the devices whose nodes live in it.
    fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() /
                              ("qv_hidapi_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path);
        return path;
    }();
    LinkContext link;
    test::CollectingHost host;
    VirtualProcessor sim;
    FakeHidBackend devices;
    // Beside the processor: a mouse of another maker, and a second processor this program may
    // not open (the stand-in refuses it).
    std::shared_ptr<FakeHidDevice> mouse = AddDevice("hidraw0", 0x046D, 0xC52B);
    std::shared_ptr<FakeHidDevice> refused = AddDevice("hidraw1", kUsbVendorId, kUsbProductId);
    std::shared_ptr<FakeHidDevice> processor = AddDevice("hidraw2", kUsbVendorId, kUsbProductId);
    UsbReportAdapter adapter{sim, processor};
    HidapiBackend backend;
    LinkEngine engine{link,
                      [this](const LinkEngine::LinkChoice&, LinkEvents& events) {
                          return std::make_unique<UsbConnector>(
                              events, backend,
                              UsbConnector::Options{folder.string(), {20, kUsbWriteWait}});
                      },
                      LinkEngine::Options{kScale, {}, "QV418N"}};
};

TEST_F(HidapiBackendTest, RunsTheLinkThroughTheLibrary) {
    refused->SetAccessible(false);
    sim.SetValue(100, 1234);
    ASSERT_TRUE(engine.StartLink());
    ASSERT_TRUE(Eventually([&] { return Serving(); }, 20s)) << "the link never came up";
    EXPECT_EQ(host.Title(), "QV418N-USB");
    EXPECT_EQ(link.table[100].Value(), 1234);
    EXPECT_TRUE(host.Boxes().empty());

    test::HidapiCalls calls = test::HidapiCallCounts();
    EXPECT_EQ(calls.init, 1);  // once for the process, however many backends there are
    ASSERT_FALSE(calls.enumerations.empty());
    // Only the processor's identifiers are asked for, and every list is given back.
    for (const auto& [vendor, product] : calls.enumerations) {
        EXPECT_EQ(vendor, kUsbVendorId);
        EXPECT_EQ(product, kUsbProductId);
    }
    EXPECT_EQ(calls.listsFreed, static_cast<int>(calls.enumerations.size()));
    EXPECT_EQ(mouse->OpenHandles(), 0);
    // The processor that may not be opened was tried and passed over.
    EXPECT_GE(calls.failedOpens, 1);
    EXPECT_EQ(refused->OpenHandles(), 0);
    EXPECT_EQ(processor->OpenHandles(), 2);

    // Every report went out with the identifier 0 in front; what came back was read without it
    // and taken whole (the values arrived).
    for (const HidReport& report : processor->Written()) EXPECT_EQ(report[0], 0);
    for (int s = 39; s < 99; ++s) SetParam(link, s, 300 + s);
    ASSERT_TRUE(Eventually([&] { return sim.Value(98) == 398 && !link.table[98].IsPending(); }));

    // A quiet device only lets reads run out of time; the link stays. (The user's pause keeps the
    // idle link's check reads from making the device talk.)
    link.state.UserOffline = 1;
    const test::HidapiCalls quiet = test::HidapiCallCounts();
    ASSERT_TRUE(
        Eventually([&] { return test::HidapiCallCounts().readTimeouts > quiet.readTimeouts + 3; }));
    link.state.UserOffline = 0;
    EXPECT_TRUE(Serving());
    EXPECT_EQ(test::HidapiCallCounts().failedReads, quiet.failedReads);

    // A write the device refuses takes the link down at once ("Linking"); it comes back when the
    // device takes reports again.
    std::uint32_t setups = engine.SetupCount();
    const int failedWrites = test::HidapiCallCounts().failedWrites;
    processor->SetWriteStalled(true);
    ASSERT_TRUE(Eventually([&] { return test::HidapiCallCounts().failedWrites > failedWrites; }));
    ASSERT_TRUE(Eventually([&] { return LinkingSeen() && !Serving(); }));
    processor->SetWriteStalled(false);
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() > setups && Serving(); }, 20s));

    // Unplugged, the device fails the next read or write; it is found again when plugged in.
    setups = engine.SetupCount();
    const test::HidapiCalls before = test::HidapiCallCounts();
    adapter.Unplug();
    ASSERT_TRUE(Eventually([&] {
        const test::HidapiCalls now = test::HidapiCallCounts();
        return now.failedReads + now.failedWrites > before.failedReads + before.failedWrites;
    }));
    ASSERT_TRUE(Eventually([&] { return !Serving(); }));
    adapter.Replug();
    ASSERT_TRUE(Eventually([&] { return engine.SetupCount() > setups && Serving(); }, 20s));

    engine.StopLink();
    EXPECT_EQ(processor->OpenHandles(), 0);
    calls = test::HidapiCallCounts();
    EXPECT_EQ(calls.closes, calls.opens - calls.failedOpens);
}

}  // namespace
}  // namespace qv
