#include <gtest/gtest.h>

#include <algorithm>

#include "link/param_sync.h"
#include "sim/virtual_processor.h"
#include "tests/sim/sim_test_support.h"

namespace qv {
namespace {

using test::Bytes;
using test::Command;
using test::Groups;
using test::Indices;

class Fault : public ::testing::Test {
  protected:
    void Set(const Faults& faults) { c.sim.SetFaults(faults); }

    test::Conversation c;
    VirtualProcessor& sim = c.sim;
    LinkContext& link = c.link;
};

TEST_F(Fault, SilenceAnswersNothingButStillTakesWritesIn) {
    Set({.silent = true});
    for (const std::uint8_t cmd : {kCmdIdentify, kCmdFullDump, kCmdModeName, kCmdRecallMode}) {
        EXPECT_TRUE(c.Send(cmd, {1}).empty()) << "command " << int{cmd};
    }
    EXPECT_TRUE(c.Send(kCmdWriteParams, Groups({{53, 321}})).empty());
    EXPECT_EQ(sim.Value(53), 321);
}

TEST_F(Fault, AnIgnoredDumpLeavesOnlyReadsAnswered) {
    Set({.ignoreDump = true});
    EXPECT_TRUE(c.Send(kCmdFullDump, {0}).empty());
    EXPECT_EQ(c.Send(kCmdReadParams, Indices({53})).size(), 1U);
    Set({});
    EXPECT_FALSE(c.Send(kCmdFullDump, {0}).empty());
}

TEST_F(Fault, UnconfirmedWritesLeaveTheProgramsMarksPendingWhileReadsAreAnswered) {
    Set({.neverConfirm = true});
    test::DirectTransport transport(c);
    link.transport = &transport;
    link.table[53].value = 420;
    link.table[53].pending = 1;
    SendWriteBatch(link, 0, 24);
    EXPECT_EQ(sim.Value(53), 420);
    EXPECT_TRUE(link.table[53].IsPending());
    EXPECT_EQ(c.Send(kCmdReadParams, Indices({53})).size(), 1U);
}

// A clamped slot stores its limit; its echo carries the value stored or the value sent, as asked.
// Values within the limit, and other slots, are stored as sent.
TEST_F(Fault, AClampedSlotKeepsItsLimit) {
    for (const bool echoesStored : {true, false}) {
        Set({.clamps = {{53, 4000}}, .clampEchoesStored = echoesStored});
        const auto echo = c.Send(kCmdWriteParams, Groups({{53, 5000}, {54, 5000}}));
        EXPECT_EQ(sim.Value(53), 4000);
        EXPECT_EQ(sim.Value(54), 5000);
        ASSERT_EQ(echo.size(), 1U);
        EXPECT_EQ(echo[0], BuildFrame(kCmdWriteParams,
                                      Groups({{53, echoesStored ? 4000 : 5000}, {54, 5000}})));
        c.Send(kCmdWriteParams, Groups({{53, 3999}}));
        EXPECT_EQ(sim.Value(53), 3999);
    }
}

// A mode stored before the clamp came in is recalled within the limit too.
TEST_F(Fault, ARecalledModeHoldsAClampedSlotAtItsLimit) {
    c.Send(kCmdWriteParams, Groups({{53, 5000}}));
    c.Send(kCmdStoreMode, {2});
    Set({.clamps = {{53, 4000}}});
    c.Send(kCmdRecallMode, {2});
    EXPECT_EQ(sim.Value(53), 4000);
}

TEST_F(Fault, WrongModelShowsInSlotZeroAndInIdentify) {
    Set({.wrongModel = 5001});
    c.Send(kCmdIdentify, {0});
    c.Send(kCmdReadParams, Indices({kSlotIdentity}));
    EXPECT_EQ(link.reply.DeviceModel, 5001);
    EXPECT_EQ(link.table[kSlotIdentity].Value(), 5001);

    // Switched off again, the processor is the right model once more, also after a recall.
    Set({});
    c.Send(kCmdRecallMode, {2});
    EXPECT_EQ(sim.Value(kSlotIdentity), 5000);
}

TEST_F(Fault, LockedModeMarksTheCurrentModeLockedForTheProgram) {
    sim.SetLockTable(LockTable{1, 6, 1U << 5});  // mode 5 locked by the table itself
    c.Send(kCmdRecallMode, {3});
    Set({.lockedMode = true});
    c.Send(kCmdIdentify, {0});
    c.Send(kCmdReadParams, Indices({kSlotCurrentMode}));
    EXPECT_EQ(link.reply.ModeLocked, 1);
    EXPECT_EQ(link.reply.LockMask, (1U << 5) | (1U << 3));

    // Without the fault the table is reported as it is and mode 3 reads freely.
    Set({});
    c.Send(kCmdIdentify, {0});
    c.Send(kCmdReadParams, Indices({kSlotCurrentMode}));
    EXPECT_EQ(link.reply.ModeLocked, 0);

    // With no table at all the fault brings one of its own.
    sim.SetLockTable(std::nullopt);
    Set({.lockedMode = true});
    c.Send(kCmdIdentify, {0});
    c.Send(kCmdReadParams, Indices({kSlotCurrentMode}));
    EXPECT_EQ(link.reply.ModeLocked, 1);
}

TEST_F(Fault, DroppedRepliesFollowTheSeed) {
    Set({.dropProbability = 1.0});
    EXPECT_TRUE(c.Send(kCmdFullDump, {0}).empty());

    const auto dumpWithSeed = [](std::uint32_t seed) {
        test::Conversation other;
        other.sim.SetFaults({.dropProbability = 0.5, .seed = seed});
        return other.Send(kCmdFullDump, {0});
    };
    const auto first = dumpWithSeed(7);
    EXPECT_EQ(dumpWithSeed(7), first);
    EXPECT_GT(first.size(), 0U);
    EXPECT_LT(first.size(), 12U);  // a full dump is 12 frames
}

TEST_F(Fault, CorruptionFlipsOneByteSoTheProgramRejectsTheFrame) {
    test::Conversation clean;
    const auto good = clean.Send(kCmdFullDump, {0});
    Set({.corruptProbability = 1.0, .seed = 3});
    const auto bad = c.Send(kCmdFullDump, {0});
    ASSERT_EQ(bad.size(), good.size());
    for (std::size_t k = 0; k < bad.size(); ++k) {
        ASSERT_EQ(bad[k].size(), good[k].size());
        int differing = 0;
        for (std::size_t i = 0; i < bad[k].size(); ++i) differing += bad[k][i] != good[k][i];
        EXPECT_EQ(differing, 1) << "frame " << k;
    }
    EXPECT_EQ(link.table.CountReceived(), 0);
}

// The program's frames lost or damaged on their way in are never acted on: no value stored, no
// reply. The receiver is not thrown off by a damaged frame: the next clean one is taken in.
TEST_F(Fault, FramesLostOrDamagedOnTheWayInAreNeverActedOn) {
    for (const Faults& faults : {Faults{.inboundDropProbability = 1.0},
                                 Faults{.inboundCorruptProbability = 1.0, .seed = 4}}) {
        test::Conversation line;
        line.sim.SetFaults(faults);
        for (int k = 0; k < 20; ++k) {
            EXPECT_TRUE(line.Send(kCmdWriteParams, Groups({{53, 100 + k}})).empty());
            EXPECT_TRUE(line.Send(kCmdRecallMode, {2}).empty());
        }
        EXPECT_NE(line.sim.Value(53), 119);
        EXPECT_EQ(line.sim.CurrentMode(), test::Conversation().sim.CurrentMode());
        EXPECT_EQ(line.sim.ReceivedTotal(), 0U);
        line.sim.SetFaults({});
        EXPECT_EQ(line.Send(kCmdWriteParams, Groups({{53, 7}})).size(), 1U);
        EXPECT_EQ(line.sim.Value(53), 7);
    }
}

TEST_F(Fault, FramesLostOnTheWayInFollowTheSeed) {
    const auto arrivedWithSeed = [](std::uint32_t seed) {
        test::Conversation line;
        line.sim.SetFaults({.inboundDropProbability = 0.5, .seed = seed});
        std::vector<bool> arrived;
        for (int k = 0; k < 40; ++k) arrived.push_back(!line.Send(kCmdIdentify, {0}).empty());
        return arrived;
    };
    const auto first = arrivedWithSeed(9);
    EXPECT_EQ(arrivedWithSeed(9), first);
    const auto count = std::count(first.begin(), first.end(), true);
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 40);
}

TEST_F(Fault, DisconnectAfterNFramesIgnoresTheRestUntilANewConnection) {
    Set({.disconnectAfter = 2});
    EXPECT_EQ(c.Send(kCmdIdentify, {0}).size(), 1U);
    EXPECT_FALSE(sim.ShouldDisconnect());
    EXPECT_EQ(c.Send(kCmdWriteParams, Groups({{53, 1}})).size(), 1U);
    EXPECT_TRUE(sim.ShouldDisconnect());

    EXPECT_TRUE(c.Send(kCmdWriteParams, Groups({{53, 2}})).empty());
    EXPECT_EQ(sim.Value(53), 1);  // the line was down: the third frame never arrived
    EXPECT_EQ(sim.ReceivedTotal(), 2U);

    sim.BeginConnection();
    EXPECT_FALSE(sim.ShouldDisconnect());
    EXPECT_EQ(c.Send(kCmdIdentify, {0}).size(), 1U);
}

}  // namespace
}  // namespace qv
