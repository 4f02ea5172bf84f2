// The main window with its link running against the virtual processor in this process.
#include "controls/fader/fader.h"
#include "controls/skin_button.h"
#include "tests/shell/shell_fixture.h"

namespace qv {
namespace {

using test::ShellFixture;
using test::WaitUntil;

TEST_F(ShellFixture, LinkStatusFollowsALossAndTheReconnection) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("QV418N-SIM"));
    EXPECT_EQ(dialog->CaptionButton(3)->ToggleState(), 2);

    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    ASSERT_TRUE(WaitUntil([&] { return CaptionText(3) == QStringLiteral("Linking"); }));
    EXPECT_EQ(dialog->CaptionButton(3)->ToggleState(), 1);

    const std::uint32_t setups = dialog->Engine().SetupCount();
    sim.SetFaults(Faults{});
    ASSERT_TRUE(WaitUntil([&] { return dialog->Engine().SetupCount() > setups; }));
    ASSERT_TRUE(WaitLinked());
    EXPECT_TRUE(boxes.empty());
}

// The first press of the link button pauses a running link (it stays up, nothing is sent); the
// second drops it, and the link thread connects again from the start.
TEST_F(ShellFixture, TheLinkButtonPausesAndReconnects) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    const auto click = [&] {
        SkinButton* button = dialog->CaptionButton(3);
        const QPoint centre(button->width() / 2, button->height() / 2);
        test::Press(button, centre);
        test::Release(button, centre);
        test::Flush();
        test::Flush();
    };
    LinkState& state = dialog->Link().state;
    click();
    EXPECT_EQ(state.UserOffline.load(), 1);
    EXPECT_EQ(state.LinkUp(), 1);
    const std::uint32_t setups = dialog->Engine().SetupCount();
    // The pass under way ends, and the last of what it sent reaches the processor, however busy
    // the machine is: the link thread waits in the pause and nothing arrives for a while.
    ASSERT_TRUE(WaitUntil([&] { return dialog->Engine().InUserPause(); }));
    std::uint64_t received = sim.ReceivedTotal();
    auto quietSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] {
        if (sim.ReceivedTotal() != received) {
            received = sim.ReceivedTotal();
            quietSince = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(100);
    }));
    const auto idle = [] { return false; };
    WaitUntil(idle, std::chrono::milliseconds(300));
    EXPECT_EQ(sim.ReceivedTotal(), received);

    click();
    EXPECT_EQ(state.UserOffline.load(), 0);
    EXPECT_TRUE(WaitUntil([&] { return dialog->Engine().SetupCount() > setups; }));
    ASSERT_TRUE(WaitLinked());
}

TEST_F(ShellFixture, DraggingTheMasterVolumeChangesTheProcessor) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    // The first refreshes (which write the faders' values back once) are through.
    ASSERT_TRUE(WaitUntil([&] { return PendingSlots().empty(); }));
    Fader* fader = dialog->FaderAt(0);
    // The value the processor stores: 500 while the toggle is on, plus the track value.
    const auto stored = [fader] {
        return (fader->IsToggleOn() ? Fader::kToggleOffset : 0) + static_cast<int>(fader->Value());
    };
    const std::uint16_t before = sim.Value(8);
    ASSERT_EQ(before, stored());

    const QPoint from = fader->ThumbRect().center();
    const QPoint to = from + QPoint(fader->Value() > 50 ? -40 : 40, 0);
    test::Press(fader, from);
    test::Move(fader, to, Qt::LeftButton);
    test::Release(fader, to);
    const int expected = stored();
    ASSERT_NE(expected, before);
    EXPECT_EQ(fader->Text(), QStringLiteral("MainVOL:%1").arg(expected % 500));
    EXPECT_TRUE(WaitUntil([&] { return sim.Value(8) == expected; }))
        << sim.Value(8) << " != " << expected;
}

TEST_F(ShellFixture, ClosingWhileLinkedEndsTheLink) {
    Start(kLinkFast);
    ASSERT_TRUE(WaitLinked());
    dialog->close();
    EXPECT_EQ(dialog->Engine().CurrentPhase(), LinkEngine::Phase::Stopped);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace qv
