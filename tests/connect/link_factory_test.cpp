// The one link factory: the link a description names, built for a real engine, and the link
// type taken from the settings file. Every device here is a stand-in: a HID device in memory, a
// pseudo-terminal, the virtual processor in this process.
#include "connect/link_factory.h"

#include <gtest/gtest.h>

#include <atomic>

#include "presets/settings.h"
#include "sim/pty_link.h"
#include "sim/usb/fake_hid_backend.h"
#include "sim/usb/usb_report_adapter.h"
#include "sim/virtual_processor.h"
#include "tests/engine/engine_fixture.h"
#include "tests/presets/temp_folder.h"

namespace qv {
namespace {

using test::Eventually;
using namespace std::chrono_literals;

constexpr double kScale = 0.05;

// The engine of a desktop program that reads its link from the settings, with a processor behind
// a HID device and another behind a pseudo-terminal, whichever link the settings choose.
class SettingsLink : public test::FoldersTest {
  protected:
    void SetUp() override {
        FoldersTest::SetUp();
        link.host = &host;
        adapter.Start();
        ASSERT_TRUE(pty.Open()) << pty.Error();
        options.hidBackend = &backend;
        options.usbLockFolder = m_temp.Path();
        options.usb = {20, kUsbWriteWait};
        options.serialPorts = [this] {
            ++listings;
            return std::vector<std::string>{pty.SlavePath()};
        };
    }
    void TearDown() override {
        if (engine) engine->StopLink();
        adapter.Stop();
        FoldersTest::TearDown();
    }
    // Starts the program's link and waits until it serves.
    void StartAndServe() {
        factory = std::make_unique<LinkFactory>(LinkSpec::FromSettings(), options);
        engine = factory->MakeEngine(link, kScale);
        ASSERT_TRUE(engine->StartLink());
        ASSERT_TRUE(
            Eventually([&] { return engine->CurrentPhase() == LinkEngine::Phase::Serving; }, 20s));
    }

    LinkContext link;
    test::CollectingHost host;
    VirtualProcessor usbSim;
    FakeHidBackend backend;
    std::shared_ptr<FakeHidDevice> device =
        backend.AddDevice("/fake/hidraw0", kUsbVendorId, kUsbProductId);
    UsbReportAdapter adapter{usbSim, device};
    VirtualProcessor serialSim;
    PtyLink pty{serialSim};
    std::atomic<int> listings{0};
    LinkFactory::Options options;
    std::unique_ptr<LinkFactory> factory;
    std::unique_ptr<LinkEngine> engine;
};

TEST_F(SettingsLink, NoSettingsFileMeansUsb) {
    StartAndServe();
    EXPECT_EQ(host.Title(), "QV418N-USB");
    EXPECT_EQ(link.state.LinkMode.load(), kLinkUsb);
    EXPECT_EQ(device->OpenHandles(), 2);
    EXPECT_EQ(listings, 0);
    EXPECT_EQ(serialSim.ReceivedTotal(), 0U);
}

// Any stored type other than 1, 2 and 3 is a serial port, walked at the stored bit rate.
TEST_F(SettingsLink, AStoredSevenMeansSerialAtTheStoredRate) {
    ASSERT_TRUE(Settings().SetLink(7, 57600));
    StartAndServe();
    EXPECT_EQ(host.Title(), "QV418N-COM");
    EXPECT_EQ(link.state.BaudRate.load(), 57600);
    EXPECT_EQ(link.state.WriteWait.load(), 200U);  // the serial COM waits
    EXPECT_GE(listings, 1);
    EXPECT_EQ(device->OpenHandles(), 0);
    EXPECT_EQ(usbSim.ReceivedTotal(), 0U);
}

TEST_F(SettingsLink, AStoredThreeMeansBluetooth) {
    ASSERT_TRUE(Settings().SetLink(3, 128000));
    StartAndServe();
    EXPECT_EQ(host.Title(), "QV418N-BT");
    EXPECT_EQ(link.state.WriteWait.load(), 1000U);  // the Bluetooth waits
}

// The link to the built-in virtual processor: the simulator's title, the USB waits, the
// processor the caller steers.
TEST(SimulatorLink, AnswersLikeAUsbDeviceUnderItsOwnTitle) {
    LinkContext link;
    test::CollectingHost host;
    link.host = &host;
    VirtualProcessor sim;
    sim.SetValue(100, 4321);
    LinkFactory::Options options;
    options.sim = &sim;
    LinkFactory factory(LinkSpec::Simulator(), options);
    EXPECT_EQ(factory.Simulator(), &sim);
    auto engine = factory.MakeEngine(link, kScale);
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(
        Eventually([&] { return engine->CurrentPhase() == LinkEngine::Phase::Serving; }, 20s));
    EXPECT_EQ(host.Title(), "QV418N-SIM");
    EXPECT_EQ(link.state.WriteWait.load(), 200U);
    EXPECT_EQ(link.table[100].Value(), 4321);
    engine->StopLink();

    // Without a processor of the caller's the factory brings its own.
    LinkFactory own(LinkSpec::Simulator());
    EXPECT_NE(own.Simulator(), nullptr);
    EXPECT_EQ(LinkFactory(LinkSpec::FromSettings()).Simulator(), nullptr);
}

}  // namespace
}  // namespace qv
