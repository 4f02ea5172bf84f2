#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "connect/link_factory.h"
#include "link/frame.h"
#include "link/param_sync.h"
#include "link/usb/usb_connector.h"
#include "sim/usb/fake_hid_backend.h"
#include "sim/usb/usb_report_adapter.h"
#include "tests/engine/engine_fixture.h"
#include "text/text_table.h"

namespace qv {
namespace {

using test::Eventually;
using namespace std::chrono_literals;

const std::string kBlockedNotice = "HID_VID_4084_PID_4357 Channel is Blocked!";

// Notes how many report writes had been tried when the link first reported "Linking" after
// `Arm`, so a test can tell how soon a lost device was noticed.
class WatchingHost : public test::CollectingHost {
  public:
    std::intptr_t SendMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
        if (m == WM_LINK_NOTIFY && w == kNotifyStatus && l == 1 && device_ != nullptr &&
            attemptsAtLinking_.load() < 0) {
            attemptsAtLinking_ = device_.load()->WriteAttempts();
        }
        return CollectingHost::SendMessage(m, w, l);
    }
    void Arm(FakeHidDevice* device) {
        attemptsAtLinking_ = -1;
        device_ = device;
    }
    int AttemptsAtLinking() const { return attemptsAtLinking_.load(); }

  private:
    std::atomic<FakeHidDevice*> device_{nullptr};
    std::atomic<int> attemptsAtLinking_{-1};
};

// The real link engine and USB connector against the virtual processor behind a fake HID device,
// with the engine's waits scaled down.
class UsbEngine : public ::testing::Test {
  protected:
    static constexpr double kScale = 0.05;

    UsbEngine() {
        link.host = &host;
        lockFolder = std::filesystem::temp_directory_path() /
                     ("qv_usb_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(lockFolder);
        adapter.Start();
        LinkSpec usb;
        usb.kind = LinkSpec::Kind::Usb;
        LinkFactory::Options options;
        options.hidBackend = &backend;
        options.usbLockFolder = lockFolder.string();
        options.usb = {20, kUsbWriteWait};
        factory = std::make_unique<LinkFactory>(usb, options);
        engine = factory->MakeEngine(link, kScale);
    }
    ~UsbEngine() override {
        engine->StopLink();
        adapter.Stop();
        if (blockerFd >= 0) ::close(blockerFd);
        std::filesystem::remove_all(lockFolder);
    }

    bool Serving() const { return engine->CurrentPhase() == LinkEngine::Phase::Serving; }
    void StartAndServe() {
        ASSERT_TRUE(engine->StartLink());
        ASSERT_TRUE(Eventually([&] { return Serving(); })) << "the link never came up";
    }
    bool AllWritten() const {
        for (int i = 0; i < kSlotCount; ++i) {
            if (link.table[i].IsPending()) return false;
        }
        return true;
    }
    // Another program takes the channel.
    void BlockChannel() {
        blockerFd = ::open((lockFolder / "HID_VID_4084_PID_4357.lock").c_str(),
                           O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(blockerFd, 0);
        ASSERT_EQ(::flock(blockerFd, LOCK_EX | LOCK_NB), 0);
    }
    void UnblockChannel() {
        ::close(blockerFd);
        blockerFd = -1;
    }
    std::size_t CountBoxes(const std::string& text) const {
        const auto boxes = host.Boxes();
        return static_cast<std::size_t>(std::count(boxes.begin(), boxes.end(), text));
    }

    std::filesystem::path lockFolder;
    int blockerFd = -1;
    LinkContext link;
    WatchingHost host;
    VirtualProcessor sim;
    FakeHidBackend backend;
    std::shared_ptr<FakeHidDevice> device =
        backend.AddDevice("/fake/hidraw5", kUsbVendorId, kUsbProductId);
    UsbReportAdapter adapter{sim, device};
    std::unique_ptr<LinkFactory> factory;
    std::unique_ptr<LinkEngine> engine;
};

TEST_F(UsbEngine, ConnectsAndReadsEverythingOverReports) {
    sim.SetValue(100, 1234);
    StartAndServe();
    EXPECT_EQ(host.Title(), "QV418N-USB");
    for (int i = 0; i < kSlotCount; ++i) {
        if (i != kSlotModeCommand) {
            EXPECT_EQ(link.table[i].Value(), sim.Value(i)) << i;
        }
    }
    for (int m = 1; m <= kModeCount; ++m) EXPECT_EQ(link.modeNames.NameUtf8(m), sim.ModeName(m));
    const auto statuses = host.Statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 0), statuses.end());  // "Linked"
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(device->OpenHandles(), 2);
    EXPECT_TRUE(engine->TransportAlive());
}

TEST_F(UsbEngine, WriteBatchesSpanTwoReportsAndAreConfirmed) {
    StartAndServe();
    for (int s = 39; s < 99; ++s) SetParam(link, s, 300 + s);
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    for (int s = 39; s < 99; ++s) EXPECT_EQ(sim.Value(s), 300 + s) << s;
    // A batch of 24 groups is a 101-byte frame: a header report with D = 101 and one more.
    const auto written = device->Written();
    const auto batch = std::find_if(written.begin(), written.end(), [](const HidReport& r) {
        return r[1] == 0xAE && r[2] == 0x1E && r[3] == 0 && r[4] == 101 && r[5] == 0xC8;
    });
    ASSERT_NE(batch, written.end());
    ASSERT_NE(batch + 1, written.end());
    EXPECT_NE((*(batch + 1))[1], 0xAE);
}

// A reply of 61 bytes arrives as 59 frame bytes behind the header and 2 in a second report.
TEST_F(UsbEngine, AReplyInTwoReportsIsTakenInOnce) {
    StartAndServe();
    // The processor stays quiet from here on, so the idle link's check reads cannot put a reply
    // of its own between the two halves.
    Faults quiet;
    quiet.silent = true;
    sim.SetFaults(quiet);
    std::vector<std::uint8_t> groups;
    for (int s = 200; s < 214; ++s) {
        PutBigEndian16(groups, static_cast<unsigned>(s));
        PutBigEndian16(groups, static_cast<unsigned>(1000 + s));
    }
    const auto frame = BuildFrame(kCmdReadParams, groups);
    ASSERT_EQ(frame.size(), 61U);
    const auto reports = UsbWrapMessage(frame);
    ASSERT_EQ(reports.size(), 2U);
    device->PushInput(reports[0]);
    std::this_thread::sleep_for(50ms);
    EXPECT_NE(link.table[213].Value(), 1213);
    device->PushInput(reports[1]);
    ASSERT_TRUE(Eventually([&] { return link.table[213].Value() == 1213; }));
    for (int s = 200; s < 214; ++s) EXPECT_EQ(link.table[s].Value(), 1000 + s) << s;
}

TEST_F(UsbEngine, UnpluggedTheLinkShowsLinkingAndComesBackWhenReplugged) {
    StartAndServe();
    SetParam(link, 45, 611);
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    const auto setups = engine->SetupCount();
    host.Arm(device.get());
    const int attempts = device->WriteAttempts();
    adapter.Unplug();
    ASSERT_TRUE(Eventually([&] { return host.AttemptsAtLinking() >= 0; }));
    EXPECT_LE(host.AttemptsAtLinking() - attempts, 1);  // within one send
    EXPECT_FALSE(engine->TransportAlive());
    // The dead handles are closed by the next search for the device.
    ASSERT_TRUE(Eventually([&] { return device->OpenHandles() == 0; }));

    std::this_thread::sleep_for(100ms);  // the connect loop retries silently meanwhile
    EXPECT_TRUE(host.Boxes().empty());
    adapter.Replug();
    ASSERT_TRUE(Eventually([&] { return engine->SetupCount() > setups; }, 20s));
    EXPECT_EQ(link.table[45].Value(), 611);
    EXPECT_EQ(device->OpenHandles(), 2);  // nothing of the old connection is left open
}

TEST_F(UsbEngine, AWriteThatNeverCompletesTakesTheLinkDownAtOnce) {
    StartAndServe();
    ASSERT_TRUE(Eventually([&] { return AllWritten(); }));
    host.Arm(device.get());
    const int attempts = device->WriteAttempts();
    device->SetWriteStalled(true);
    // The idle link's next keep-alive is the send that fails.
    ASSERT_TRUE(Eventually([&] { return host.AttemptsAtLinking() >= 0; }));
    EXPECT_EQ(host.AttemptsAtLinking() - attempts, 1);
    device->SetWriteStalled(false);
    ASSERT_TRUE(Eventually([&] { return engine->SetupCount() >= 2 && Serving(); }, 20s));
}

TEST_F(UsbEngine, ADisconnectingProcessorIsFoundAgain) {
    StartAndServe();
    Faults f;
    f.disconnectAfter = 40;
    sim.SetFaults(f);
    ASSERT_TRUE(Eventually([&] { return engine->SetupCount() >= 2; }, 30s));
    sim.SetFaults({});
    EXPECT_LE(device->OpenHandles(), 2);
}

// The handshake's reads of slot 0 leave its received mark set when the model is refused; only a
// fresh answer to the next probe may count as "Linked".
TEST_F(UsbEngine, AProbeNobodyAnswersIsNotTakenForLinked) {
    const auto linked = [&] {
        const auto s = host.Statuses();
        return std::count(s.begin(), s.end(), 0);
    };
    Faults f;
    f.wrongModel = 5001;
    sim.SetFaults(f);
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(host.WaitForBox(std::string(GetText(Txt::EquipmentModelIsWrong, kEnglish))));
    f.silent = true;  // during the pause that follows the notice
    sim.SetFaults(f);
    const int enumerations = backend.EnumerateCalls();
    ASSERT_TRUE(Eventually([&] { return backend.EnumerateCalls() >= enumerations + 3; }));
    EXPECT_EQ(linked(), 1);
}

TEST_F(UsbEngine, AChannelHeldByAnotherProgramIsNoticedUntilItIsFree) {
    BlockChannel();
    ASSERT_TRUE(engine->StartLink());
    ASSERT_TRUE(host.WaitForBox(kBlockedNotice));
    EXPECT_EQ(host.Captions().front(), "");
    EXPECT_EQ(sim.ReceivedTotal(), 0U);  // nothing goes to a device whose channel is taken
    // Every 2 s (scaled) the notice comes again.
    ASSERT_TRUE(Eventually([&] { return CountBoxes(kBlockedNotice) >= 2; }));
    UnblockChannel();
    ASSERT_TRUE(Eventually([&] { return Serving(); }));
}

TEST_F(UsbEngine, ADeviceThatMayNotBeOpenedIsReportedOnce) {
    device->SetAccessible(false);
    ASSERT_TRUE(engine->StartLink());
    const std::string notice = UsbNoPermissionText("/fake/hidraw5");
    ASSERT_TRUE(host.WaitForBox(notice));
    EXPECT_NE(notice.find("packaging/udev/69-qv418n.rules"), std::string::npos);
    EXPECT_NE(notice.find("sudo udevadm control --reload && sudo udevadm trigger"),
              std::string::npos);
    const int enumerations = backend.EnumerateCalls();
    ASSERT_TRUE(Eventually([&] { return backend.EnumerateCalls() >= enumerations + 5; }));
    EXPECT_EQ(CountBoxes(notice), 1U);
    EXPECT_EQ(device->OpenHandles(), 0);

    device->SetAccessible(true);
    ASSERT_TRUE(Eventually([&] { return Serving(); }));
    EXPECT_EQ(host.Boxes().size(), 1U);
}

TEST_F(UsbEngine, StopLinkEndsTheThreadAndClosesTheDeviceInEveryState) {
    struct State {
        std::function<void()> before, after;
    };
    const State states[] = {
        {[] {}, [] {}},                      // connecting
        {[] {}, [&] { StartAndServe(); }},   // serving
        {[&] { adapter.Unplug(); }, [] {}},  // device absent
        {[&] { BlockChannel(); }, [] {}},    // channel taken
        {[] {},
         [&] {  // the processor went quiet
             StartAndServe();
             Faults f;
             f.silent = true;
             sim.SetFaults(f);
         }},
    };
    for (const State& state : states) {
        state.before();
        if (engine->CurrentPhase() == LinkEngine::Phase::Stopped) {
            ASSERT_TRUE(engine->StartLink());
        }
        state.after();
        std::this_thread::sleep_for(50ms);
        engine->StopLink();
        EXPECT_EQ(engine->CurrentPhase(), LinkEngine::Phase::Stopped);
        EXPECT_EQ(device->OpenHandles(), 0);
        // The channel is free again for other programs.
        if (blockerFd < 0) {
            NamedLock other(UsbChannelName(kUsbVendorId, kUsbProductId), lockFolder.string());
            EXPECT_TRUE(other.TryAcquire());
        }
        sim.SetFaults({});
        adapter.Replug();
        if (blockerFd >= 0) UnblockChannel();
    }
}

}  // namespace
}  // namespace qv
