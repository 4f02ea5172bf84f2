#include "link/parser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "link/param_sync.h"
#include "tests/link/fakes.h"

namespace qv {
namespace {

using test::Groups;

class Parser : public ::testing::Test {
  protected:
    test::LinkFixture f;
    LinkContext& link = f.link;
};

TEST_F(Parser, ValuesArriveAndAreMarkedReceived) {
    f.Reply(kCmdReadParams, Groups({{8, 55}, {274, 0xFFFF}, {275, 9}, {0xFFFF, 9}}));
    EXPECT_EQ(link.table[8].Value(), 55);
    EXPECT_TRUE(link.table[8].IsReceived());
    EXPECT_EQ(link.table[274].Value(), 65535);
    EXPECT_EQ(link.table.CountReceived(), 2);  // indices 275 and above change nothing
}

TEST_F(Parser, TwoFramesInOneChunkAndAFrameSplitAtEveryPoint) {
    auto both = BuildFrame(kCmdReadParams, Groups({{1, 11}}));
    const auto second = BuildFrame(kCmdReadParams, Groups({{2, 22}}));
    both.insert(both.end(), second.begin(), second.end());
    f.Receive(both);
    EXPECT_EQ(link.table[1].Value(), 11);
    EXPECT_EQ(link.table[2].Value(), 22);

    const auto frame = BuildFrame(kCmdReadParams, Groups({{3, 33}}));
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        link.table[3].received = 0;
        f.Receive({frame.begin(), frame.begin() + static_cast<long>(cut)});
        EXPECT_FALSE(link.table[3].IsReceived()) << "handled early at cut " << cut;
        f.Receive({frame.begin() + static_cast<long>(cut), frame.end()});
        EXPECT_TRUE(link.table[3].IsReceived()) << "lost at cut " << cut;
        EXPECT_EQ(link.rx.Size(), 0U);
    }
}

TEST_F(Parser, DamagedFramesAreSkippedAndTheNextGoodOneIsTaken) {
    auto bad = BuildFrame(kCmdReadParams, Groups({{4, 44}}));
    bad.back() ^= 0x01;
    auto stream = std::vector<std::uint8_t>{0x00, 0x80, 0x01, 0x80, 0x02, 0x13};
    stream.insert(stream.end(), bad.begin(), bad.end());
    const auto good = BuildFrame(kCmdReadParams, Groups({{5, 55}}));
    stream.insert(stream.end(), good.begin(), good.end());
    f.Receive(stream);
    EXPECT_FALSE(link.table[4].IsReceived());
    EXPECT_EQ(link.table[5].Value(), 55);
    EXPECT_EQ(link.rx.Size(), 0U);
}

TEST_F(Parser, AFrameWithoutPayloadIsHandledOnItsOwn) {
    f.Reply(kCmdStoreMode, {});
    EXPECT_EQ(link.reply.StoreAck, 17);
}

TEST_F(Parser, AFrameInsideAnAcceptedPayloadIsNotHandledAgain) {
    // A mode name whose bytes happen to form a complete value frame.
    const auto inner = BuildFrame(kCmdReadParams, Groups({{7, 77}}));
    std::vector<std::uint8_t> payload{2};
    payload.insert(payload.end(), inner.begin(), inner.end());
    f.Reply(kCmdModeName, payload);
    EXPECT_TRUE(link.modeNames.Received(2));
    EXPECT_FALSE(link.table[7].IsReceived());
}

TEST_F(Parser, WriteConfirmationClearsOnlyMatchingValues) {
    for (int s : {20, 21, 22, 23}) {
        link.table[s].value = 300 + s;
        link.table[s].sent = 300 + s;
        link.table[s].pending = 1;
        link.table[s].retry = 3;
    }
    link.table[21].sent = 999;             // changed since it was sent
    link.table[22].value = 0x10000 + 322;  // only the low 16 bits travel
    link.table[23].sent = 888;             // 323 went out before 888: its echo is late
    f.Reply(kCmdWriteParams, Groups({{20, 320}, {21, 999}, {22, 322}, {23, 323}, {400, 1}}));
    EXPECT_FALSE(link.table[20].IsPending());
    EXPECT_EQ(link.table[20].retry, 0);
    EXPECT_TRUE(link.table[21].IsPending());  // retried, its count started again
    EXPECT_EQ(link.table[21].retry, 0);
    EXPECT_FALSE(link.table[22].IsPending());
    EXPECT_TRUE(link.table[23].IsPending());
    EXPECT_EQ(link.table[23].Value(), 323);
}

// The processor's report races the user's edit of the same slot: the edit is never replaced by
// the report (and so never written back as the older value).
TEST(ParserRace, AnEditIsNeverReplacedByAReportArrivingAtTheSameTime) {
    test::LinkFixture f;
    LinkContext& link = f.link;
    constexpr int kSlot = 40;
    constexpr std::int32_t kReported = 0xBEEF;
    const auto report = BuildFrame(kCmdReadParams, Groups({{kSlot, kReported}}));
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> reports{0};
    std::thread receiver([&] {
        while (!stop) {
            HandleReply(link, report.data());
            ++reports;
        }
    });
    // A pending edit that holds the report's value was replaced, unless a report that overlapped
    // the edit is still handing it back: once the next report is through, it must stand.
    auto replaced = [&] {
        Slot& slot = link.table[kSlot];
        if (!slot.IsPending() || slot.Value() != kReported) return false;
        const std::uint64_t seen = reports.load();
        while (reports.load() < seen + 2) std::this_thread::yield();
        return slot.Value() == kReported;
    };
    int lost = 0;
    for (int i = 1; i <= 1500000 && lost == 0; ++i) {
        if (replaced()) ++lost;
        link.table[kSlot].pending = 0;      // the last edit was confirmed
        SetParam(link, kSlot, i & 0x7FFF);  // never the report's value
    }
    stop = true;
    receiver.join();
    EXPECT_EQ(lost, 0);
}

// The processor's report of a slot whose new value is still on its way to it is older than the
// user's value: it counts as read, but the user's value stays and is still written.
TEST_F(Parser, AValueReportLeavesAPendingWriteAlone) {
    link.table[30].value = 700;
    link.table[30].pending = 1;
    f.Reply(kCmdReadParams, Groups({{30, 5}, {31, 6}}));
    EXPECT_EQ(link.table[30].Value(), 700);
    EXPECT_TRUE(link.table[30].IsPending());
    EXPECT_TRUE(link.table[30].IsReceived());
    EXPECT_EQ(link.table[31].Value(), 6);
}

TEST_F(Parser, IdentifyRepliesSetModelOrLockTable) {
    f.Reply(kCmdIdentify, {0x13, 0x88, 0, 0});
    EXPECT_EQ(link.reply.DeviceModel, 5000);
    f.Reply(kCmdIdentify, {2, 6, 0x04, 0x00, 0x00, 0x80});
    EXPECT_EQ(link.reply.LockLimit, 6);
    EXPECT_EQ(link.reply.LockMask, 0x80000004U);
    EXPECT_EQ(link.reply.DeviceModel, 5000);
    // Too short for their fields: nothing changes.
    f.Reply(kCmdIdentify, {1, 9, 0xFF});
    f.Reply(kCmdIdentify, {0x14});
    f.Reply(kCmdIdentify, {});
    EXPECT_EQ(link.reply.LockLimit, 6);
    EXPECT_EQ(link.reply.LockMask, 0x80000004U);
    EXPECT_EQ(link.reply.DeviceModel, 5000);
}

TEST_F(Parser, CurrentModeIsCheckedAgainstTheLockMask) {
    f.Reply(kCmdIdentify, {1, 40, 0x04, 0x00, 0x00, 0x00});  // bit 2 locked, limit 40
    struct Case {
        int mode;
        int locked;
    };
    for (const Case c : {Case{2, 1}, Case{3, 0}, Case{34, 1}, Case{40, 0}}) {
        f.Reply(kCmdReadParams, Groups({{kSlotCurrentMode, c.mode}}));
        EXPECT_EQ(link.reply.ModeLocked, c.locked) << c.mode;
    }
    link.reply.ModeLocked = 1;
    f.Reply(kCmdReadParams, Groups({{kSlotCurrentMode, 41}}));  // above the limit: unchanged
    EXPECT_EQ(link.reply.ModeLocked, 1);
}

TEST_F(Parser, RecallAndStoreAcknowledgements) {
    f.Reply(kCmdRecallMode, {3});
    f.Reply(kCmdStoreMode, {3});
    EXPECT_EQ(link.reply.RecallAck, 1);
    EXPECT_EQ(link.reply.StoreAck, 17);
}

std::vector<std::uint8_t> NameReply(int mode, const std::string& name) {
    std::vector<std::uint8_t> p(name.size() + 1, static_cast<std::uint8_t>(mode));
    std::copy(name.begin(), name.end(), p.begin() + 1);
    return p;
}

TEST_F(Parser, ModeNamesAreTrimmedAndStored) {
    struct Case {
        int mode;
        std::string sent;
        int entry;
        std::u16string stored;
    };
    const Case cases[] = {
        {1, "Meeting room", 1, u"Meeting room"},
        {2, "Band   \x7f\xff  ", 2, u"Band"},
        {3, std::string("A\0\0", 3), 3, u"A"},
        {4, "    ", 4, u" "},  // the first character stays
        {5, "Name longer than twenty-five chars", 5, u"Name longer than twenty-f"},
        {6, "{x}", 6, u"{x"},         // '}' is above 'z'
        {8, "Eight", 2, u"Eight"},    // numbers wrap onto the six
        {1, "Caf\xe9  ", 1, u"Caf"},  // bytes above 'z' trail off
    };
    for (const Case& c : cases) {
        f.Reply(kCmdModeName, NameReply(c.mode, c.sent));
        EXPECT_EQ(link.modeNames.Name(c.entry), c.stored) << c.sent;
        EXPECT_TRUE(link.modeNames.Received(c.entry));
        EXPECT_EQ(link.table[kSlotModeCommand].Value(), c.mode);
        EXPECT_TRUE(link.table[kSlotModeCommand].IsReceived());
    }
    EXPECT_EQ(link.modeNames.changed, 1);
    // An accented character inside the name is kept as its Latin-1 code.
    f.Reply(kCmdModeName, NameReply(3, "Caf\xe9 bar"));
    EXPECT_EQ(link.modeNames.Name(3), u"Caf\u00e9 bar");
}

TEST_F(Parser, ANameForModeZeroIsIgnored) {
    link.table[kSlotModeCommand].value = 0x603;
    link.table[kSlotModeCommand].pending = 1;
    f.Reply(kCmdModeName, NameReply(0, "Zero"));
    for (int m = 1; m <= kModeCount; ++m) EXPECT_FALSE(link.modeNames.Received(m));
    EXPECT_EQ(link.table[kSlotModeCommand].Value(), 0x603);
    EXPECT_TRUE(link.table[kSlotModeCommand].IsPending());
    EXPECT_EQ(link.modeNames.changed, 0);
}

TEST_F(Parser, ModuleTextGoesToTheNetworkWithoutItsLineEnd) {
    std::vector<std::string> texts;
    link.moduleText = [&](std::string_view t) { texts.emplace_back(t); };
    const std::string line = "Get_IP:C0A80105\r\n";
    f.Reply(kCmdModuleText, {line.begin(), line.end()});
    f.Reply(kCmdModuleText, {'\r', '\n'});
    f.Reply(kCmdModuleText, {});
    EXPECT_EQ(texts, std::vector<std::string>{"Get_IP:C0A80105"});
}

TEST_F(Parser, EveryPayloadLengthOfEveryReplyIsSafe) {
    link.moduleText = [](std::string_view) {};
    for (const int cmd : {0, 1, 2, 3, 4, 6, 17, 87, 240}) {
        for (std::size_t n = 0; n <= 252; ++n) {
            std::vector<std::uint8_t> payload(n);
            for (std::size_t k = 0; k < n; ++k) payload[k] = static_cast<std::uint8_t>(k * 37 + 1);
            f.Reply(static_cast<std::uint8_t>(cmd), payload);
            // A length byte of 255 means 252 payload bytes; shorter frames carrying it wait for
            // bytes that never come, and are passed over once enough bytes have arrived.
            if (n < 250 || n == 252) {
                EXPECT_EQ(link.rx.Size(), 0U) << cmd << " " << n;
            } else {
                EXPECT_LE(link.rx.Size(), kMaxFrameLength) << cmd << " " << n;
            }
        }
    }
    // Trailing partial groups are ignored: index 1's group is cut after its index.
    link.table.Clear();
    f.Reply(kCmdReadParams, {0, 9, 0, 99, 0, 1});
    EXPECT_EQ(link.table[9].Value(), 99);
    EXPECT_FALSE(link.table[1].IsReceived());
}

TEST_F(Parser, LongestFrameIsTakenAsTwoHundredFiftySevenBytes) {
    std::vector<std::uint8_t> payload = Groups({{12, 1212}});
    payload.resize(252, 0);
    const auto frame = BuildFrame(kCmdReadParams, payload);  // length byte 255
    ASSERT_EQ(frame.size(), 257U);
    f.Receive(frame);
    EXPECT_EQ(link.table[12].Value(), 1212);
}

TEST_F(Parser, TheSemaphoreIsReleasedOnlyForAWaitingLinkThread) {
    using std::chrono::milliseconds;
    f.Reply(kCmdRecallMode, {1});  // nobody waits
    {
        ReplyWait wait(link.state.Replies);
        EXPECT_FALSE(wait.For(milliseconds(0)));

        f.Reply(kCmdRecallMode, {1});
        f.Reply(kCmdRecallMode, {1});  // at most one release is held
        EXPECT_TRUE(wait.For(milliseconds(0)));
        EXPECT_FALSE(wait.For(milliseconds(0)));

        f.Reply(0x55, {});  // unknown replies release too
        EXPECT_TRUE(wait.For(milliseconds(0)));
    }
    // Closed again: a reply that comes now cannot end a wait that starts later.
    EXPECT_FALSE(link.state.Replies.WaitOpen());
    f.Reply(kCmdRecallMode, {1});
    ReplyWait later(link.state.Replies);
    EXPECT_FALSE(later.For(milliseconds(0)));
}

// A wait opened inside another (the network's recovery inside a send) leaves the outer one open.
TEST_F(Parser, ANestedWaitHandsTheGateBackToTheOuterOne) {
    using std::chrono::milliseconds;
    ReplyWait outer(link.state.Replies);
    { ReplyWait inner(link.state.Replies); }
    EXPECT_TRUE(link.state.Replies.WaitOpen());
    f.Reply(kCmdRecallMode, {1});
    EXPECT_TRUE(outer.For(milliseconds(0)));
}

}  // namespace
}  // namespace qv
