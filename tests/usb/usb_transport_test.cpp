/*
 * Drives UsbTransport against fake HID devices, and NamedLock by itself in a temporary folder.
 * UsbFindDevice opens the handles, StartReadThread needs them open, and UsbClose lets go of them.
 * What the transport reports lands in the recorder's `up` flag and the link's table, which the
 * tests check beside the fake device's own counts.
 */
#include "link/usb/usb_transport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "link/frame.h"
#include "link/usb/usb_connector.h"
#include "platform/os/named_lock.h"
#include "sim/usb/fake_hid_backend.h"
#include "tests/link/fakes.h"
#include "tests/support/eventually.h"

namespace qv {
namespace {

using test::Eventually;

class UsbTransportTest : public ::testing::Test {
  protected:
    UsbTransportTest() { link.state.LinkRunning = 1; }
    // Closes while the backend and the recorder still exist, since members are destroyed only
    // after this body.
    ~UsbTransportTest() override { transport.UsbClose(); }

    std::shared_ptr<FakeHidDevice> AddProcessor(const std::string& path = "/fake/hidraw3") {
        return backend.AddDevice(path, kUsbVendorId, kUsbProductId);
    }

    LinkContext link;
    test::RecordingEvents events{link};
    FakeHidBackend backend;
    // Declared last because it is built on `events` and `backend`, and so it is destroyed before
    // them.
    UsbTransport transport{events, backend, UsbTransport::Options{20, 100}};
};

TEST_F(UsbTransportTest, FindsTheFirstProcessorThisUserMayOpen) {
    EXPECT_EQ(transport.UsbFindDevice(), UsbFindResult::kNotFound);

    // This one could be opened, so matching on the vendor alone would give kFound below instead of
    // kNoPermission.
    backend.AddDevice("/fake/hidraw0", kUsbVendorId, 0x1234);  // another product
    auto locked = AddProcessor("/fake/hidraw1");
    locked->SetAccessible(false);
    EXPECT_EQ(transport.UsbFindDevice(), UsbFindResult::kNoPermission);
    EXPECT_EQ(transport.DeniedPath(), "/fake/hidraw1");
    // The refused device left no handle open, so there is nothing to read from.
    EXPECT_FALSE(transport.StartReadThread());

    // The refused device is still listed; one refusal must not end the search.
    auto open = AddProcessor("/fake/hidraw2");
    EXPECT_EQ(transport.UsbFindDevice(), UsbFindResult::kFound);
    EXPECT_EQ(open->OpenHandles(), 2);  // one for reading, one for writing
    EXPECT_EQ(locked->OpenHandles(), 0);
}

TEST_F(UsbTransportTest, EveryFindAndCloseLetsGoOfTheHandles) {
    auto device = AddProcessor();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(transport.UsbFindDevice(), UsbFindResult::kFound);
        ASSERT_TRUE(transport.StartReadThread());
        // From the second round on, a read thread is running when the search starts. Handles left
        // over from the round before would make this 4.
        EXPECT_EQ(device->OpenHandles(), 2);
    }
    transport.UsbClose();
    EXPECT_EQ(device->OpenHandles(), 0);
    EXPECT_FALSE(transport.Alive());
}

TEST_F(UsbTransportTest, AFrameGoesOutInReportsAndALostReportTakesTheLinkDown) {
    auto device = AddProcessor();
    ASSERT_EQ(transport.UsbFindDevice(), UsbFindResult::kFound);
    const std::vector<std::uint8_t> frame(100, 0x42);
    // Set to down first, so only the send can turn it up.
    events.up = false;
    EXPECT_TRUE(transport.UsbSendMessage(frame));
    EXPECT_TRUE(events.up);  // the link is reported up
    EXPECT_EQ(device->Written(), UsbWrapMessage(frame));

    device->SetWriteStalled(true);
    EXPECT_FALSE(transport.UsbSendMessage(frame));
    EXPECT_FALSE(events.up);
    // The message is abandoned at its first failed report.
    EXPECT_EQ(device->WriteAttempts(), 3);

    transport.UsbClose();
    device->SetWriteStalled(false);
    // With the stall lifted and the flag raised again, only the missing handles can explain the
    // failure below.
    events.up = true;
    EXPECT_FALSE(transport.Write(frame));  // nothing open
    EXPECT_FALSE(events.up);
}

TEST_F(UsbTransportTest, TheReadThreadDeliversFramesAndEndsWhenTheDeviceGoes) {
    auto device = AddProcessor();
    ASSERT_EQ(transport.UsbFindDevice(), UsbFindResult::kFound);
    ASSERT_TRUE(transport.StartReadThread());
    EXPECT_TRUE(transport.Alive());

    // Reply 6 with slot 7 = 0x1234, in one report; then silence that outlasts many read time-outs.
    const std::uint8_t group[] = {0x00, 0x07, 0x12, 0x34};
    for (const HidReport& r : UsbWrapMessage(BuildFrame(kCmdReadParams, group))) {
        device->PushInput(r);
    }
    // The read thread fills the table, so the test waits for the received mark before it looks at
    // the value.
    ASSERT_TRUE(Eventually([&] { return link.table[7].IsReceived(); }));
    EXPECT_EQ(link.table[7].Value(), 0x1234);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A read that runs out of time is no lost device, so the thread has to be alive still.
    EXPECT_TRUE(transport.Alive());

    events.up = true;
    // Nothing is sent from here on, so it is the read thread that has to notice the loss and
    // report the link down.
    device->Unplug();
    ASSERT_TRUE(Eventually([&] { return !transport.Alive(); }));
    EXPECT_FALSE(events.up);
}

TEST(NamedLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    EXPECT_EQ(UsbChannelName(0x4084, 0x4357), "HID_VID_4084_PID_4357");
    // The identifiers are written in lower-case hex without leading zeros: 0x04d8 gives 4d8 and
    // 0x000a gives a.
    EXPECT_EQ(UsbChannelName(0x04d8, 0x000a), "HID_VID_4d8_PID_a");

    // The process number keeps test runs at the same time out of each other's lock files.
    const auto folder =
        std::filesystem::temp_directory_path() / ("qv_usb_lock_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        NamedLock first("HID_VID_4084_PID_4357", folder.string());
        NamedLock second("HID_VID_4084_PID_4357", folder.string());
        EXPECT_EQ(first.Path(), (folder / "HID_VID_4084_PID_4357.lock").string());
        ASSERT_TRUE(first.TryAcquire());
        EXPECT_TRUE(first.TryAcquire());  // taking it again lets go of it first
        EXPECT_FALSE(second.TryAcquire());
        // A refused attempt must not leave the object believing it holds the lock.
        EXPECT_FALSE(second.Held());
        first.Release();
        EXPECT_TRUE(second.TryAcquire());
    }
    // Without a folder the lock lives in the user's runtime folder.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may change or invalidate the text getenv pointed to; afterwards
    // `saved` is only compared with null.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_EQ(NamedLock("X").Path(), (folder / "X.lock").string());
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(NamedLock("X").Path(), "/tmp/X.lock");
    // Puts the environment back for later tests in this process; a variable that was not set is
    // removed again.
    if (saved != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qv
