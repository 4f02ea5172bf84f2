#include "sim/pty_link.h"

#include <gtest/gtest.h>

#include "link/frame.h"
#include "link/serial/serial_port.h"
#include "tests/link/fakes.h"
#include "tests/support/eventually.h"

namespace qv {
namespace {

using test::Eventually;

std::vector<std::uint8_t> ReadSlot(int slot) {
    return BuildFrame(kCmdReadParams, {{0x00, static_cast<std::uint8_t>(slot)}});
}

// The disconnect fault pulls the cable once the replies to the counted frames are out: the
// program's port vanishes, and the next Open gives a new terminal that answers again.
TEST(PtyLinkTest, TheDisconnectFaultMakesThePortVanishAfterItsReplies) {
    VirtualProcessor sim;
    sim.SetValue(20, 321);
    sim.SetValue(21, 654);
    Faults faults;
    faults.disconnectAfter = 2;
    sim.SetFaults(faults);
    PtyLink pty(sim);
    LinkContext link;
    test::RecordingEvents events(link);
    SerialPort port(events);

    ASSERT_TRUE(pty.Open()) << pty.Error();
    ASSERT_TRUE(port.SerialOpen(pty.SlavePath(), 128000));
    ASSERT_TRUE(port.Write(ReadSlot(20)));
    ASSERT_TRUE(Eventually([&] { return link.table[20].IsReceived(); }));
    ASSERT_TRUE(port.Write(ReadSlot(21)));
    ASSERT_TRUE(Eventually([&] { return !port.Alive(); }));
    EXPECT_EQ(link.table[20].Value(), 321);
    EXPECT_EQ(link.table[21].Value(), 654);
    EXPECT_FALSE(pty.IsOpen());
    EXPECT_TRUE(pty.SlavePath().empty());

    sim.SetFaults({});
    ASSERT_TRUE(pty.Open()) << pty.Error();
    ASSERT_TRUE(port.SerialOpen(pty.SlavePath(), 128000));
    sim.SetValue(20, 111);
    ASSERT_TRUE(port.Write(ReadSlot(20)));
    ASSERT_TRUE(Eventually([&] { return link.table[20].Value() == 111; }));
    pty.Close();
    ASSERT_TRUE(Eventually([&] { return !port.Alive(); }));
}

}  // namespace
}  // namespace qv
