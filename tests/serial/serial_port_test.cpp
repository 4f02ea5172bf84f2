#include "link/serial/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "link/frame.h"
#include "link/serial/serial_speed.h"
#include "tests/link/fakes.h"
#include "tests/serial/test_pty.h"
#include "tests/support/eventually.h"

namespace qv {
namespace {

using test::Eventually;
using test::TestPty;
using namespace std::chrono_literals;

class SerialPortTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(pty.Path().empty()) << "no pseudo-terminal"; }

    LinkContext link;
    test::RecordingEvents events{link};
    TestPty pty;
    SerialPort port{events};
};

// The master of a pseudo-terminal reports the terminal settings of its slave.
TEST_F(SerialPortTest, OpensRawEightNOneWithoutFlowControlAtAnyBitRate) {
    for (const std::int32_t baud : {128000, 9600, 250000}) {
        SCOPED_TRACE(baud);
        ASSERT_TRUE(port.SerialOpen(pty.Path(), baud));
        EXPECT_TRUE(port.Alive());
        termios t{};
        ASSERT_EQ(::tcgetattr(pty.Master(), &t), 0);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0U);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0U);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0U);
        EXPECT_EQ(t.c_oflag & OPOST, 0U);
        // The rate is exactly the one asked for, standard or not.
        EXPECT_EQ(GetBaudRate(pty.Master()), baud);
        EXPECT_EQ(port.CurrentBaudRate(), baud);
        port.SerialClose();
        EXPECT_FALSE(port.Alive());
        EXPECT_EQ(port.CurrentBaudRate(), -1);
    }
}

// A port probed at a rate other than the processor's would only hear noise: a rate the driver
// does not take fails the open, and the port is left free for the next try.
TEST_F(SerialPortTest, ARateThePortDoesNotTakeFailsTheOpen) {
    for (const std::int32_t baud : {0, -9600}) {
        SCOPED_TRACE(baud);
        EXPECT_FALSE(port.SerialOpen(pty.Path(), baud));
        EXPECT_FALSE(port.Alive());
        EXPECT_EQ(port.CurrentBaudRate(), -1);
    }
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
    EXPECT_EQ(port.CurrentBaudRate(), 128000);
}

TEST_F(SerialPortTest, FramesTravelUnchangedBothWays) {
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
    // 0x0D and 0x11/0x13 would be changed or swallowed by a port left in line mode or with
    // XON/XOFF.
    const std::vector<std::uint8_t> frame = BuildFrame(kCmdWriteParams, {{0x00, 0x0D, 0x11, 0x13}});
    ASSERT_TRUE(port.Write(frame));
    EXPECT_EQ(pty.Read(frame.size()), frame);

    pty.Write(BuildFrame(kCmdReadParams, {{0x00, 0x64, 0x0D, 0x13}}));
    ASSERT_TRUE(Eventually([&] { return link.table[100].IsReceived(); }));
    EXPECT_EQ(link.table[100].Value(), 0x0D13);
}

TEST_F(SerialPortTest, AClosedPortDropsTheFrame) {
    const std::vector<std::uint8_t> frame = BuildFrame(kCmdIdentify, {{0x00}});
    EXPECT_FALSE(port.Write(frame));
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
    port.SerialClose();
    EXPECT_FALSE(port.Write(frame));
    EXPECT_TRUE(pty.Read(1, 100ms).empty());
}

TEST_F(SerialPortTest, AVanishingPortClosesItselfAndTakesTheLinkDown) {
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
    ReplyWait wait(link.state.Replies);
    pty.CloseMaster();
    ASSERT_TRUE(Eventually([&] { return !port.Alive(); }));
    // Reported closed, once: the link is down and the link thread waiting for a reply is let go
    // at once.
    EXPECT_EQ(events.closes, 1);
    EXPECT_FALSE(events.up);
    EXPECT_TRUE(wait.For(0ms));
    EXPECT_FALSE(port.Write(BuildFrame(kCmdIdentify, {{0x00}})));

    // The port object is ready for the next port.
    TestPty next;
    ASSERT_TRUE(port.SerialOpen(next.Path(), 128000));
    EXPECT_TRUE(port.Alive());
}

TEST_F(SerialPortTest, ClosingFromTheReadThreadItselfDoesNotHang) {
    link.table[50].value = 7;
    link.table[50].sent = 7;
    link.table[50].pending = 1;
    // The confirmation is handled on the read thread.
    link.writeConfirmed = [&](int) { port.SerialClose(); };
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
    pty.Write(BuildFrame(kCmdWriteParams, {{0x00, 0x32, 0x00, 0x07}}));
    ASSERT_TRUE(Eventually([&] { return !port.Alive(); }));
    port.SerialClose();
    link.writeConfirmed = nullptr;
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
}

TEST_F(SerialPortTest, APortIsHeldExclusively) {
    ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));
    SerialPort second{events};
    EXPECT_FALSE(second.SerialOpen(pty.Path(), 128000));
    port.SerialClose();
    EXPECT_TRUE(second.SerialOpen(pty.Path(), 128000));
    // Reopening by the Transport interface takes the last port again.
    second.Close();
    EXPECT_TRUE(second.Open());
    EXPECT_EQ(second.Path(), pty.Path());
}

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST_F(SerialPortTest, NoDescriptorIsLeftBehind) {
    const int before = OpenDescriptors();
    {
        TestPty other;
        ASSERT_TRUE(port.SerialOpen(other.Path(), 128000));
        ASSERT_TRUE(port.SerialOpen(pty.Path(), 128000));  // closes the first
        port.SerialClose();
        ASSERT_TRUE(port.SerialOpen(other.Path(), 128000));
        other.CloseMaster();  // vanishes: the read thread closes the port
        ASSERT_TRUE(Eventually([&] { return !port.Alive(); }));
        port.SerialClose();
        EXPECT_FALSE(port.SerialOpen("/nonexistent/ttyACM0", 128000));
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(SerialPortTest, WhatIsNoTerminalDoesNotOpen) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("qv_serial_not_a_port_" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    for (const std::string& path : {std::string("/nonexistent/ttyUSB0"), file.string()}) {
        EXPECT_FALSE(port.SerialOpen(path, 128000)) << path;
        EXPECT_FALSE(port.Alive());
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace qv
