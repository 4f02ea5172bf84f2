#include "link/param_sync.h"

#include <gtest/gtest.h>

#include "tests/link/fakes.h"

namespace qv {
namespace {

using test::Groups;
using test::PostedMessage;

class ParamSync : public ::testing::Test {
  protected:
    test::LinkFixture f;
    LinkContext& link = f.link;
};

TEST_F(ParamSync, SetParamWithJointMirrorsAndAsksForARefresh) {
    link.JoinedChannels = 1;
    struct Case {
        int slot;
        std::optional<int> partner;
    };
    for (const Case c : {Case{40, 100}, Case{100, 40}, Case{7, std::nullopt}}) {
        link.table.Clear();
        f.host.posted.clear();
        SetParam(link, c.slot, 7);
        EXPECT_EQ(link.table[c.slot].Value(), 7);
        EXPECT_TRUE(link.table[c.slot].IsPending());
        if (c.partner) {
            EXPECT_EQ(link.table[*c.partner].Value(), 7);
            EXPECT_TRUE(link.table[*c.partner].IsPending());
            EXPECT_EQ(f.host.posted,
                      (std::vector<PostedMessage>{{WM_LINK_NOTIFY, kNotifySlot, *c.partner}}));
        } else {
            EXPECT_TRUE(f.host.posted.empty());
        }
    }
}

TEST_F(ParamSync, SetParamWithoutJointTouchesOneSlot) {
    SetParam(link, 40, 9);
    EXPECT_TRUE(link.table[40].IsPending());
    EXPECT_FALSE(link.table[100].IsPending());
    EXPECT_TRUE(f.host.posted.empty());
    SetParam(link, 275, 1);  // not a slot: ignored
    SetParam(link, -1, 1);
}

TEST_F(ParamSync, WriteBatchWrapsAroundFromTheCursor) {
    for (int s : {1, 273, 0, 274}) SetParam(link, s, 1000 + s);
    link.WriteCursor = 273;
    EXPECT_EQ(SendWriteBatch(link, kContinueAtCursor, 24), 4);
    ASSERT_EQ(f.transport.frames.size(), 1U);
    EXPECT_EQ(f.transport.Command(0), kCmdWriteParams);
    EXPECT_EQ(f.transport.Payload(0), Groups({{273, 1273}, {274, 1274}, {0, 1000}, {1, 1001}}));
    EXPECT_EQ(link.WriteCursor, 273);  // it looked at all 275 slots
}

TEST_F(ParamSync, WriteBatchCarriesAtMostItsCountAndContinuesNextTime) {
    for (int s = 50; s < 80; ++s) SetParam(link, s, -s);  // negative values travel as low 16 bits
    EXPECT_EQ(SendWriteBatch(link, 50, 24), 24);
    EXPECT_EQ(link.WriteCursor, 74);
    EXPECT_EQ(SendWriteBatch(link, kContinueAtCursor, 100), 24);  // one frame holds 24 groups
    const auto second = f.transport.Payload(1);
    ASSERT_EQ(second.size(), 24U * 4);
    EXPECT_EQ(GetBigEndian16(&second[0]), 74U);
    EXPECT_EQ(GetBigEndian16(&second[2]), static_cast<unsigned>(-74 & 0xFFFF));
}

TEST_F(ParamSync, UnconfirmedWriteIsSentElevenTimesThenGivenUp) {
    SetParam(link, 30, 5);
    int sends = 0;
    while (SendWriteBatch(link, 0, 24) > 0) ++sends;
    EXPECT_EQ(sends, 11);
    EXPECT_FALSE(link.table[30].IsPending());
    EXPECT_EQ(link.table[30].retry, 0);
}

// Only a frame that went out counts as a send: a dead link gives up nobody's edit.
TEST_F(ParamSync, ABatchTheTransportCannotTakeCountsNoSend) {
    SetParam(link, 30, 5);
    f.transport.refuse = true;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(SendWriteBatch(link, 0, 24), 1);
    EXPECT_TRUE(link.table[30].IsPending());
    EXPECT_EQ(link.table[30].retry, 0);
    f.transport.refuse = false;
    int sends = 0;
    while (SendWriteBatch(link, 0, 24) > 0) ++sends;
    EXPECT_EQ(sends, 11);
}

// The user sets a new value while the last try of the old one goes out: only the old value is
// given up, the new one gets its own eleven sends.
TEST_F(ParamSync, AValueSetDuringTheLastSendIsNotGivenUp) {
    std::vector<int> givenUp;
    link.writeGivenUp = [&](int slot) { givenUp.push_back(slot); };
    SetParam(link, 30, 5);
    for (int k = 0; k < 10; ++k) SendWriteBatch(link, 0, 24);
    f.transport.whileSending = [&] { SetParam(link, 30, 6); };
    SendWriteBatch(link, 0, 24);
    f.transport.whileSending = nullptr;
    EXPECT_TRUE(givenUp.empty());
    EXPECT_TRUE(link.table[30].IsPending());
    int sends = 0;
    while (SendWriteBatch(link, 0, 24) > 0) ++sends;
    EXPECT_EQ(sends, 11);
    EXPECT_EQ(givenUp, std::vector<int>{30});
}

// Retries are counted per value sent. While a value is dragged every send carries a new value and
// the confirmations of the older ones come back late; the last value still gets its eleven sends.
TEST_F(ParamSync, RetriesAreCountedPerValueSent) {
    std::vector<int> givenUp;
    link.writeGivenUp = [&](int slot) { givenUp.push_back(slot); };
    int value = 100;
    SetParam(link, 30, value);
    for (int k = 0; k < 30; ++k) {
        SendWriteBatch(link, 0, 24);
        SetParam(link, 30, ++value);
        f.Reply(kCmdWriteParams, Groups({{30, value - 1}}));  // the value sent, now superseded
    }
    EXPECT_TRUE(givenUp.empty());
    ASSERT_TRUE(link.table[30].IsPending());
    int sends = 0;
    while (SendWriteBatch(link, 0, 24) > 0) ++sends;
    EXPECT_EQ(sends, 11);
    EXPECT_EQ(givenUp, std::vector<int>{30});

    // A value that follows one sent ten times unanswered gets eleven sends of its own; the late
    // confirmation of the older one does not use them up.
    SetParam(link, 31, 5);
    for (int k = 0; k < 10; ++k) SendWriteBatch(link, 0, 24);
    SetParam(link, 31, 6);
    f.Reply(kCmdWriteParams, Groups({{31, 5}}));
    sends = 0;
    while (SendWriteBatch(link, 0, 24) > 0) ++sends;
    EXPECT_EQ(sends, 11);
}

// A slot given up is asked for again, so the pages show what the processor holds.
TEST_F(ParamSync, AGivenUpSlotIsReadBack) {
    SetParam(link, 30, 5);
    while (SendWriteBatch(link, 0, 24) > 0) {
    }
    EXPECT_TRUE(link.table[30].IsReadRequested());
    f.Reply(kCmdReadParams, Groups({{30, 9}}));
    EXPECT_EQ(link.table[30].Value(), 9);
    EXPECT_TRUE(link.table[30].IsReceived());
}

TEST_F(ParamSync, ConfirmedWriteIsNotSentAgain) {
    SetParam(link, 30, 5);
    SendWriteBatch(link, 0, 24);
    f.Reply(kCmdWriteParams, Groups({{30, 5}}));
    EXPECT_EQ(SendWriteBatch(link, 0, 24), 0);
    EXPECT_EQ(f.transport.frames.size(), 1U);
}

TEST_F(ParamSync, ReadBatchAsksForMissingSlotsAtMostTwentyFiveAtATime) {
    for (int s = 0; s < kSlotCount; ++s) link.table[s].received = 1;
    for (int s : {3, 5, 274}) link.table[s].received = 0;
    EXPECT_EQ(SendReadBatch(link, 0, 32), 3);
    EXPECT_EQ(f.transport.Command(0), kCmdReadParams);
    EXPECT_EQ(f.transport.Payload(0), (std::vector<std::uint8_t>{0, 3, 0, 5, 1, 18}));

    link.table.Clear();
    EXPECT_EQ(SendReadBatch(link, 0, 32), 25);
    EXPECT_EQ(f.transport.Payload(1).size(), 50U);
    EXPECT_EQ(link.ReadCursor, 24);  // stays on the last slot asked for
    EXPECT_EQ(SendReadBatch(link, kContinueAtCursor, 2), 2);
    EXPECT_EQ(f.transport.Payload(2), (std::vector<std::uint8_t>{0, 24, 0, 25}));
}

TEST_F(ParamSync, NothingIsSentWhenNothingIsDue) {
    EXPECT_EQ(SendWriteBatch(link, 0, 24), 0);
    for (int s = 0; s < kSlotCount; ++s) link.table[s].received = 1;
    EXPECT_EQ(SendReadBatch(link, 0, 25), 0);
    EXPECT_EQ(SendReadBatch(link, 0, 0), 0);
    EXPECT_TRUE(f.transport.frames.empty());
}

}  // namespace
}  // namespace qv
