// Both output pages in the real main window, linked to the virtual processor in this process:
// what the processor holds shows on the right page, and what the user does there reaches the
// processor's slots of the right output group, and nothing else.
#include <QLineEdit>

#include <array>
#include <vector>

#include "controls/band/band_strip.h"
#include "controls/graph/response_graph.h"
#include "controls/skin_combo_box.h"
#include "link/link_host.h"
#include "params/encodings.h"
#include "presets/preset_file.h"
#include "sim/processor_defaults.h"
#include "tests/output_page/linked_fixture.h"

namespace qv::test {
namespace {

using namespace slot_map;

TEST_F(LinkedPagesTest, TheFullReadShowsOnTheRightPageAndNothingIsWrittenBack) {
    sim.SetValue(BandGainSlot(1, 3), 560);    // output 2, band 3: +6 dB
    sim.SetValue(BandFreqSlot(1, 3), 2000);   // 2 kHz
    sim.SetValue(HighPassKindSlot(0), 20);    // output 1: Butterworth 24 dB/Oct
    sim.SetValue(LimiterAttackSlot(1), 16);   // output 2: Atk*16
    sim.SetValue(LowPassFreqSlot(0), 30000);  // out of range: shown as 20 kHz
    sim.SetValue(BandQSlot(0, 7), 0);         // out of range: shown as 0.4
    sim.SetValue(LimiterAttackSlot(0), 12);   // not an attack: shown as the first
    StartLinked();

    const OutputPage* out1 = Out(0);
    const OutputPage* out2 = Out(1);
    EXPECT_EQ(out2->Strip(3)->FieldText(0), QStringLiteral("6.0"));
    EXPECT_EQ(out2->Strip(3)->FieldText(1), QStringLiteral("2012"));
    EXPECT_EQ(out2->Graph()->Gain10(5), 60);
    EXPECT_EQ(out1->Strip(3)->FieldText(0), QStringLiteral("0.0"));
    EXPECT_EQ(out1->List(1)->CurSel(), 3);
    EXPECT_EQ(out1->Graph()->HighPassCode(), 20);
    EXPECT_EQ(out2->List(4)->CurSel(), 4);
    EXPECT_EQ(out1->List(4)->CurSel(), 0);
    EXPECT_EQ(out1->Strip(7)->FieldText(2), QStringLiteral("0.40"));
    EXPECT_DOUBLE_EQ(out1->Graph()->Frequency(1), 20000.0);

    // Only the faders write their values back once (and the link keeps itself alive); no
    // setting of an output page is written.
    for (const int slot : WrittenSlots()) {
        EXPECT_TRUE(slot == kSlotMasterVolume || slot == kSlotGainStep || slot == kSlotKeepAlive)
            << slot;
    }
    EXPECT_EQ(sim.Value(BandQSlot(0, 7)), 0);
    EXPECT_EQ(sim.Value(LowPassFreqSlot(0)), 30000);

    // The tabs show one output page over the main page.
    EXPECT_TRUE(out1->isVisible());
    EXPECT_FALSE(out2->isVisible());
    test::Press(window->TabButton(1), QPoint(10, 10));
    test::Release(window->TabButton(1), QPoint(10, 10));
    Flush();
    EXPECT_FALSE(out1->isVisible());
    EXPECT_TRUE(out2->isVisible());
}

TEST_F(LinkedPagesTest, DraggingBand3OfOut2ChangesExactlyItsSlotsInTheProcessor) {
    StartLinked();
    test::Press(window->TabButton(1), QPoint(10, 10));
    test::Release(window->TabButton(1), QPoint(10, 10));
    Flush();
    ResponseGraph* graph = Out(1)->Graph();
    ASSERT_TRUE(graph->isVisible());
    const SlotValues before = sim.Values();

    const QPoint from = graph->MarkerCentre(5);
    const QPoint to = from + QPoint(60, -60);
    test::Press(graph, from);
    test::Move(graph, from + QPoint(30, -30), Qt::LeftButton);
    test::Move(graph, to, Qt::LeftButton);
    test::Release(graph, to);
    const int gain = 500 + graph->Gain10(5);
    const int frequency = EncodeFrequency(graph->Frequency(5));
    ASSERT_GT(gain, 500);

    EXPECT_TRUE(WaitUntil([&] {
        return sim.Value(BandGainSlot(1, 3)) == gain && sim.Value(BandFreqSlot(1, 3)) == frequency;
    }));
    ASSERT_TRUE(WaitUntil([this] { return NothingPending(); }));
    // Shape and Q went out too, unchanged; nothing else moved, on either output.
    EXPECT_EQ(ChangedSince(before), (std::set<int>{BandFreqSlot(1, 3), BandGainSlot(1, 3)}));
    EXPECT_TRUE(WrittenSlots().count(BandShapeSlot(1, 3)) == 1);
    EXPECT_TRUE(WrittenSlots().count(BandQSlot(1, 3)) == 1);
    EXPECT_EQ(Out(1)->Strip(3)->GetField(0, 0), (gain - 500) / 10.0);
}

TEST_F(LinkedPagesTest, AValueChangedInTheProcessorAppearsOnTheStripAndInTheGraph) {
    StartLinked();
    sim.SetValue(BandGainSlot(0, 5), 380);   // -12 dB
    sim.SetValue(BandFreqSlot(0, 5), 1000);  // 1 kHz, onto the ladder: 1019 Hz
    ReadAgain(BandGainSlot(0, 5));
    ReadAgain(BandFreqSlot(0, 5));
    const OutputPage* out1 = Out(0);
    EXPECT_TRUE(WaitUntil([&] {
        return out1->Strip(5)->FieldText(0) == QStringLiteral("-12.0") &&
               out1->Strip(5)->FieldText(1) == QStringLiteral("1019");
    }));
    EXPECT_EQ(out1->Graph()->Gain10(7), -120);
    EXPECT_DOUBLE_EQ(out1->Graph()->Frequency(7), 1019.0);
    // Shown, not written back.
    EXPECT_EQ(sim.Value(BandFreqSlot(0, 5)), 1000);
}

TEST_F(LinkedPagesTest, JointMirrorsOut1OntoOut2ThroughThePages) {
    StartLinked();
    test::Press(window->TabButton(3), QPoint(10, 10));
    test::Release(window->TabButton(3), QPoint(10, 10));
    Flush();
    ASSERT_EQ(window->Link().JoinedChannels.load(), 1);

    BandStrip* strip = Out(0)->Strip(2);
    strip->setFocus();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(strip, &up);
    Flush();
    EXPECT_EQ(Out(1)->Strip(2)->FieldText(0), QStringLiteral("0.1"));
    EXPECT_EQ(Out(1)->Graph()->Gain10(4), 1);
    EXPECT_TRUE(WaitUntil([this] {
        return sim.Value(BandGainSlot(0, 2)) == 501 && sim.Value(BandGainSlot(1, 2)) == 501;
    }));
}

TEST_F(LinkedPagesTest, ARecalledModeShowsOnThePages) {
    StartLinked();
    sim.SetValue(BandGainSlot(1, 4), 620);
    ReadAgain(BandGainSlot(1, 4));
    ASSERT_TRUE(
        WaitUntil([&] { return Out(1)->Strip(4)->FieldText(0) == QStringLiteral("12.0"); }));

    // Mode 2 holds the factory settings: 0 dB.
    window->Engine().RequestJob(JobRequest::RecallMode(2));
    EXPECT_TRUE(WaitUntil([&] { return Out(1)->Strip(4)->FieldText(0) == QStringLiteral("0.0"); }));
    EXPECT_EQ(Out(1)->Graph()->Gain10(6), 0);
}

TEST_F(LinkedPagesTest, ALoadedPresetShowsOnThePages) {
    StartLinked();
    // A preset of the factory settings with output 2's band 6 at -12 dB and output 1's high-pass
    // at Butterworth 24 dB/Oct.
    std::array<std::int32_t, kPresetValueCount> values{};
    const SlotValues factory = sim.Values();
    for (int i = 0; i < kSlotCount; ++i) values[static_cast<std::size_t>(i)] = factory[i];
    values[static_cast<std::size_t>(BandGainSlot(1, 6))] = 380;
    values[static_cast<std::size_t>(HighPassKindSlot(0))] = 20;
    PresetFile file;
    file.SetModel(kSimModel);
    ASSERT_EQ(file.SavePreset("OutputPages", values), PresetResult::kOk);

    window->Engine().RequestJob(JobRequest::LoadPreset("OutputPages"));
    EXPECT_TRUE(
        WaitUntil([&] { return Out(1)->Strip(6)->FieldText(0) == QStringLiteral("-12.0"); }));
    EXPECT_EQ(Out(1)->Graph()->Gain10(8), -120);
    EXPECT_EQ(Out(0)->List(1)->CurSel(), 3);
    EXPECT_EQ(Out(0)->Strip(6)->FieldText(0), QStringLiteral("0.0"));
    EXPECT_EQ(sim.Value(BandGainSlot(1, 6)), 380);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace qv::test
