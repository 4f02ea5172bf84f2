/*
 * Checks how the virtual processor answers each command and what it stores, without threads or
 * sockets. Each test sends frames through a Conversation, which hands them straight to the
 * processor and feeds the replies to the program's parser before returning. A test can therefore
 * compare three views at once: the raw reply bytes, the table and replies on the program's side,
 * and the processor's own values. Each test starts from a new processor in its factory state.
 */
#include "sim/virtual_processor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "link/param_sync.h"
#include "params/params.h"
#include "tests/sim/sim_test_support.h"

namespace qv {
namespace {

using test::Bytes;
using test::Command;
using test::Groups;
using test::Indices;
using test::PayloadOf;
using test::SlotsOf;

class Processor : public ::testing::Test {
  protected:
    // Must stay the first member, as the two references below are bound to its parts.
    test::Conversation c;
    VirtualProcessor& sim = c.sim;
    LinkContext& link = c.link;
};

TEST_F(Processor, StartsInARealisticFactoryState) {
    using namespace slot_map;
    const struct {
        int slot;
        int value;
    } expected[] = {
        {kSlotIdentity, 5000},
        {kSlotMasterVolume, 580},
        {kSlotGainStep, 0},
        {kSlotCurrentMode, 1},
        {RouteSlot(0, 0), 25601},
        {RouteSlot(1, 0), 0},
        {RouteSlot(0, 1), 0},
        {RouteSlot(1, 1), 25601},
        {kSlotDetectSpeed, kDetectDefault},
        {kSlotShiftOn, 0},
        // The snapped default frequencies the program would send itself.
        {BandFreqSlot(0, 8), 715},
        {BandFreqSlot(1, 10), 1736},
        {BandFreqSlot(0, 1), 0x8000 + 312},
        {HighPassFreqSlot(1), 0x8000 + 200},
        {LowPassFreqSlot(0), 20000},
    };
    for (const auto& e : expected) EXPECT_EQ(sim.Value(e.slot), e.value) << "slot " << e.slot;

    for (int group = 0; group < kOutputGroupCount; ++group) {
        EXPECT_EQ(DecodeCrossover(sim.Value(HighPassKindSlot(group)), false)->slope,
                  kCrossoverSlopeOff);
        EXPECT_EQ(DecodeCrossover(sim.Value(LowPassKindSlot(group)), true)->slope,
                  kCrossoverSlopeOff);
        EXPECT_GE(sim.Value(LimiterRatioSlot(group)), 10);
        EXPECT_NE(AttackIndexFromValue(sim.Value(LimiterAttackSlot(group))), 0);
        for (int band = 0; band < kBandCount; ++band) {
            EXPECT_EQ(sim.Value(BandShapeSlot(group, band)), kShapePeaking);
            EXPECT_EQ(sim.Value(BandGainSlot(group, band)), 500);
            EXPECT_EQ(sim.Value(BandQSlot(group, band)), 140);
            const double hz = DecodeFrequency(sim.Value(BandFreqSlot(group, band)));
            // Compared without tolerance and against the snapped default: the slot has to decode
            // to exactly the frequency the program would pick, not to the nominal one.
            EXPECT_EQ(hz, SnapBandFrequency(kBandDefaultFrequencies[band])) << "band " << band;
        }
    }
    // A set drops duplicates, so its final size equals the mode count only when the names all
    // differ.
    std::set<std::string> names;
    for (int m = 1; m <= kModeCount; ++m) {
        const std::string name = sim.ModeName(m);
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), kModeNameLength);
        names.insert(name);
        // Each memory carries its own number in the current-mode slot: memory 3 holds 3.
        EXPECT_EQ(sim.MemoryValue(m, kSlotCurrentMode), m);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kModeCount));
}

TEST_F(Processor, FullDumpFillsTheProgramsTableInSlotOrder) {
    // The two bytes differ and the top bit is set, so swapped bytes (0xEFBE) or a lost high bit
    // would show up in the last check.
    sim.SetValue(200, 0xBEEF);
    const auto replies = c.Send(kCmdFullDump, {0});

    std::vector<int> order;
    for (const Bytes& r : replies) {
        ASSERT_EQ(Command(r), kCmdReadParams);
        const auto slots = SlotsOf(r);
        EXPECT_LE(slots.size(), VirtualProcessor::kDumpGroupsPerFrame);
        order.insert(order.end(), slots.begin(), slots.end());
    }
    // Stops the test here on a wrong count, since the loop below indexes order up to the last
    // slot.
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kSlotCount));
    for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(order[s], s);

    EXPECT_EQ(link.table.CountReceived(), kSlotCount);
    for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(link.table[s].Value(), sim.Value(s));
    EXPECT_EQ(link.table[200].Value(), 0xBEEF);
}

TEST_F(Processor, IdentifyReportsTheModel) {
    const auto replies = c.Send(kCmdIdentify, {0});
    ASSERT_EQ(replies.size(), 1U);
    // 5000 is 0x1388, sent high byte first and followed by two zero bytes.
    EXPECT_EQ(PayloadOf(replies[0]), (Bytes{0x13, 0x88, 0, 0}));
    EXPECT_EQ(link.reply.DeviceModel, 5000);
    // No lock table has been set, so a single frame comes back and the mask keeps its zero.
    EXPECT_EQ(link.reply.LockMask, 0U);
}

TEST_F(Processor, IdentifySendsTheLockTableFirstWithTheMaskLowByteFirst) {
    // Four different bytes make the order visible: 0x04030201 leaves as 01 02 03 04, the reverse
    // of the high-byte-first order used for slots and values.
    sim.SetLockTable(LockTable{2, 6, 0x04030201});
    const auto replies = c.Send(kCmdIdentify, {0});
    ASSERT_EQ(replies.size(), 2U);
    EXPECT_EQ(PayloadOf(replies[0]), (Bytes{2, 6, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(link.reply.LockLimit, 6);
    EXPECT_EQ(link.reply.LockMask, 0x04030201U);
    EXPECT_EQ(link.reply.DeviceModel, 5000);
}

TEST_F(Processor, ModeNamesArrivePaddedAndTheProgramTrimsThem) {
    sim.SetModeName(2, "Hi");
    sim.SetModeName(3, "ABCDEFGHIJKLMNOPQRSTUVWXY");   // 25 characters: the most a mode holds
    sim.SetModeName(4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // one more is cut
    for (int m = 1; m <= kModeCount; ++m) {
        const auto replies = c.Send(kCmdModeName, {static_cast<std::uint8_t>(m)});
        ASSERT_EQ(replies.size(), 1U) << "mode " << m;
        const Bytes p = PayloadOf(replies[0]);
        EXPECT_EQ(p[0], m);
        // A lower bound, because the padding only fills up short names; the 25 characters of mode
        // 3 run past it. The first byte is the mode number.
        EXPECT_GE(p.size(), 1 + kModeNamePadWidth);
        EXPECT_EQ(link.modeNames.NameUtf8(m), sim.ModeName(m));
    }
    EXPECT_EQ(
        PayloadOf(c.Send(kCmdModeName, {2})[0]),
        (Bytes{2, 'H', 'i', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(link.modeNames.NameUtf8(3), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The Z is lost, so modes 3 and 4 end up with the same name.
    EXPECT_EQ(link.modeNames.NameUtf8(4), "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

TEST_F(Processor, ModeCommandsOutsideOneToSixGoUnanswered) {
    for (const std::uint8_t cmd : {kCmdRecallMode, kCmdModeName, kCmdStoreMode}) {
        // Covers a missing number, the values just outside the range on both sides, and the
        // largest byte.
        for (const Bytes& payload : {Bytes{}, Bytes{0}, Bytes{7}, Bytes{255}}) {
            EXPECT_TRUE(c.Send(cmd, payload).empty()) << "command " << int{cmd};
        }
    }
    // Silence alone is not enough: the mode must not have moved, and the program must not have
    // seen an acknowledgement.
    EXPECT_EQ(sim.CurrentMode(), 1);
    EXPECT_EQ(link.reply.RecallAck, 0);
    EXPECT_EQ(link.reply.StoreAck, 0);
}

TEST_F(Processor, StoreAndRecallMoveTheSettingsBetweenCurrentAndMemory) {
    c.Send(kCmdWriteParams, Groups({{53, 300}, {8, 520}}));
    const auto stored = c.Send(kCmdStoreMode, {2});
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(PayloadOf(stored[0]), (Bytes{2}));
    EXPECT_EQ(link.reply.StoreAck, 17);
    EXPECT_EQ(sim.MemoryValue(2, 53), 300);

    // Memory 3 still has its factory settings, so this recall puts slot 53 back to 500. The 300
    // seen after the next recall can then come only from memory 2.
    c.Send(kCmdRecallMode, {3});
    EXPECT_EQ(sim.Value(53), 500);
    EXPECT_EQ(sim.CurrentMode(), 3);

    const auto recalled = c.Send(kCmdRecallMode, {2});
    ASSERT_EQ(recalled.size(), 1U);
    EXPECT_EQ(PayloadOf(recalled[0]), (Bytes{2}));
    EXPECT_EQ(link.reply.RecallAck, 1);
    EXPECT_EQ(sim.Value(53), 300);
    EXPECT_EQ(sim.Value(8), 520);
    // The store was made while mode 1 was current, yet the recall reports mode 2: the number
    // follows the memory recalled, not the mode the settings were stored from.
    EXPECT_EQ(sim.CurrentMode(), 2);
    EXPECT_EQ(sim.Value(kSlotIdentity), 5000);
}

TEST_F(Processor, WritingTheRecallCommandToTheModeSlotRecallsToo) {
    c.Send(kCmdWriteParams, Groups({{53, 300}}));
    // The slot takes 0x600 plus the mode number as a recall, here 0x604 for mode 4.
    const auto replies = c.Send(kCmdWriteParams, Groups({{kSlotModeCommand, 0x600 + 4}}));
    ASSERT_EQ(replies.size(), 1U);
    EXPECT_EQ(Command(replies[0]), kCmdWriteParams);  // confirmed, no recall reply
    EXPECT_EQ(sim.CurrentMode(), 4);
    // Back from 300 to the factory value, which proves that the settings were loaded and not just
    // the mode number changed.
    EXPECT_EQ(sim.Value(53), 500);
    EXPECT_EQ(sim.Value(kSlotModeCommand), 0x604);

    // A store number or an unknown mode in the slot is only kept.
    c.Send(kCmdWriteParams, Groups({{kSlotModeCommand, 2}}));
    // Mode 7 does not exist, so 0x607 has the form of a recall but must leave mode 4 in place.
    c.Send(kCmdWriteParams, Groups({{kSlotModeCommand, 0x607}}));
    EXPECT_EQ(sim.CurrentMode(), 4);
}

TEST_F(Processor, ReadsAnswerEveryKnownSlotInOneReply) {
    sim.SetValue(274, 0xFFFF);
    // Slots run from 0 to 274, so 275 and 0xFFFF are unknown. They are left out of the reply,
    // while the others keep the order in which they were asked for.
    const auto replies = c.Send(kCmdReadParams, Indices({8, 275, 274, 0xFFFF, kSlotCurrentMode}));
    ASSERT_EQ(replies.size(), 1U);
    EXPECT_EQ(SlotsOf(replies[0]), (std::vector<int>{8, 274, kSlotCurrentMode}));
    EXPECT_EQ(link.table[274].Value(), 0xFFFF);
    EXPECT_EQ(link.table.CountReceived(), 3);

    // The program's largest read: 25 slots in one frame, answered in one frame.
    std::vector<int> slots;
    // Each slot takes four bytes in the reply, so 25 of them make a payload of 100 bytes. The
    // request is built by hand because Indices accepts only a literal list.
    for (int s = 100; s < 125; ++s) slots.push_back(s);
    Bytes payload;
    for (int s : slots) PutBigEndian16(payload, static_cast<unsigned>(s));
    const auto big = c.Send(kCmdReadParams, payload);
    ASSERT_EQ(big.size(), 1U);
    EXPECT_EQ(SlotsOf(big[0]), slots);

    // Nothing known asked for: still one (empty) answer, so a waiting program goes on.
    const auto none = c.Send(kCmdReadParams, Indices({300}));
    ASSERT_EQ(none.size(), 1U);
    EXPECT_TRUE(PayloadOf(none[0]).empty());
}

TEST_F(Processor, TheProgramsWriteBatchIsStoredAndConfirmed) {
    test::DirectTransport transport(c);
    // This transport handles the frame inside Write, and the confirmation is parsed before Write
    // returns, so the checks below need no waiting.
    link.transport = &transport;
    const std::pair<int, int> writes[] = {{53, 420}, {kSlotKeepAlive, 1}, {274, 0xFFFF}, {1, 1}};
    for (const auto& [slot, value] : writes) {
        link.table[slot].value = value;
        link.table[slot].pending = 1;
    }
    // The result matches the four slots marked pending above, and the count at the end shows that
    // they travelled in a single frame.
    EXPECT_EQ(SendWriteBatch(link, 0, 24), 4);
    for (const auto& [slot, value] : writes) {
        EXPECT_EQ(sim.Value(slot), value) << "slot " << slot;
        EXPECT_FALSE(link.table[slot].IsPending()) << "slot " << slot;
    }
    EXPECT_EQ(sim.ReceivedCount(kCmdWriteParams), 1U);
}

TEST_F(Processor, WriteConfirmationEchoesTheFrameAsReceived) {
    // Read-only slots and unknown slots are echoed but change nothing; so is a partial group.
    Bytes payload = Groups({{53, 123}, {kSlotIdentity, 1}, {kSlotCurrentMode, 4}, {300, 9}});
    // 0x0035 is index 53 with its value missing. Slot 53 has to keep the 123 from the complete
    // group.
    payload.insert(payload.end(), {0x00, 0x35});
    const auto replies = c.Send(kCmdWriteParams, payload);
    ASSERT_EQ(replies.size(), 1U);
    EXPECT_EQ(Command(replies[0]), kCmdWriteParams);
    // The echo repeats ignored groups as well, so it does not show what was stored; the values
    // below do.
    EXPECT_EQ(PayloadOf(replies[0]), payload);
    EXPECT_EQ(sim.Value(53), 123);
    EXPECT_EQ(sim.Value(kSlotIdentity), 5000);
    EXPECT_EQ(sim.CurrentMode(), 1);
}

TEST_F(Processor, TakesFramesFromAByteStreamLikeTheProgramDoes) {
    const Bytes a = BuildFrame(kCmdReadParams, Indices({8}));
    Bytes damaged = BuildFrame(kCmdReadParams, Indices({9}));
    // Changes the first payload byte, just after the command. Index 9 becomes 0x0109, or 265,
    // which is a known slot, so a processor that let the damage through would answer with it.
    damaged[3] ^= 0x01;
    const Bytes unknown = BuildFrame(99, Bytes{1, 2});
    const Bytes b = BuildFrame(kCmdReadParams, Indices({10}));

    Bytes stream{0x00, 0x13};  // noise
    for (const Bytes* f : std::initializer_list<const Bytes*>{&a, &damaged, &unknown, &b})
        stream.insert(stream.end(), f->begin(), f->end());
    // Split inside the last frame: its half waits for the rest.
    const std::size_t cut = stream.size() - 3;
    // Only slot 8 is answered: the damaged and the unknown frame cause no reply, and the last
    // frame still lacks three bytes. The processor has to keep that part between the two calls.
    auto first = c.SendBytes({stream.begin(), stream.begin() + static_cast<long>(cut)});
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(SlotsOf(first[0]), (std::vector<int>{8}));
    auto second = c.SendBytes({stream.begin() + static_cast<long>(cut), stream.end()});
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(SlotsOf(second[0]), (std::vector<int>{10}));

    EXPECT_EQ(sim.ReceivedCount(kCmdReadParams), 2U);  // the damaged one never arrived
    EXPECT_EQ(sim.ReceivedCount(99), 1U);              // counted, but unanswered
    EXPECT_EQ(sim.ReceivedTotal(), 3U);
    const auto log = sim.ReceivedLog();
    ASSERT_EQ(log.size(), 3U);
    // The log is in order of arrival, with the damaged frame left out, so the unknown command sits
    // between the two reads.
    EXPECT_EQ(log[1].command, 99);
    EXPECT_EQ(log[1].payload, (Bytes{1, 2}));
}

TEST_F(Processor, ReceivedLogKeepsOnlyTheLatestFrames) {
    // Frame k asks for slot k, wrapped at the slot count, so the payload tells which frame a log
    // entry came from. With five frames too many, frames 0 to 4 drop out and the oldest one left
    // asks for slot 5.
    const std::size_t extra = 5;
    for (std::size_t k = 0; k < VirtualProcessor::kLogCapacity + extra; ++k) {
        c.Send(kCmdReadParams, Indices({static_cast<int>(k % kSlotCount)}));
    }
    const auto log = sim.ReceivedLog();
    ASSERT_EQ(log.size(), VirtualProcessor::kLogCapacity);
    EXPECT_EQ(log.front().payload, Indices({static_cast<int>(extra)}));
    // The total goes on counting frames that the log has already dropped.
    EXPECT_EQ(sim.ReceivedTotal(), VirtualProcessor::kLogCapacity + extra);
}

}  // namespace
}  // namespace qv
