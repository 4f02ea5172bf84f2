// The mode window's commands against the virtual processor: device modes recalled and stored,
// PC presets saved, loaded and refused, and a link loss while the window is open.
#include "link/param_sync.h"
#include "params/slot_map.h"
#include "sim/processor_defaults.h"
#include "tests/mode_window/mode_window_fixture.h"
#include "tests/presets/preset_image.h"

namespace qv {
namespace {

using test::ModeWindowFixture;
using test::WaitUntil;

constexpr int kSlot = slot_map::kSlotNotchPoints;  // shown as the main page's item 5
constexpr int kPageItem = 5;

class EndToEndTest : public ModeWindowFixture {
  protected:
    void SetUp() override {
        ModeWindowFixture::SetUp();
        Start(kLinkFast);
        ASSERT_TRUE(WaitLinked());
        ASSERT_TRUE(WaitUntil([&] { return PendingSlots().empty(); }));
        Open();
    }

    // Waits for the next job outcome.
    const JobOutcome* AwaitOutcome() {
        const std::size_t seen = outcomes.size();
        if (!WaitUntil([&] { return outcomes.size() > seen; })) return nullptr;
        return &outcomes.back();
    }

    bool PageShowed(std::int32_t value) const {
        for (const auto& [item, shown] : dialog->main->sets) {
            if (item == kPageItem && shown == value) return true;
        }
        return false;
    }

    // The processor's values but the keep-alive slot, which the link writes all the time.
    SlotValues Processor() const {
        SlotValues values = sim.Values();
        values[kSlotKeepAlive] = 0;
        return values;
    }
};

// Storing sends only the mode number; recalling a mode brings its settings onto the pages and
// marks it as the current one.
TEST_F(EndToEndTest, ModesAreStoredAndRecalled) {
    const std::uint16_t stored = 33;
    const std::uint16_t factory = DefaultSlotValues()[kSlot];
    ASSERT_NE(stored, factory);
    sim.SetValue(kSlot, stored);

    RightClick(Modes(), 0, QStringLiteral("Save"));  // into mode 1
    const JobOutcome* store = AwaitOutcome();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Done());
    EXPECT_TRUE(BoxTexts().contains(QStringLiteral("Save successfully!")));
    EXPECT_EQ(sim.MemoryValue(1, kSlot), stored);
    std::vector<std::uint8_t> storePayload;
    for (const ReceivedFrame& frame : sim.ReceivedLog()) {
        if (frame.command == 17) storePayload = frame.payload;
    }
    EXPECT_EQ(storePayload, std::vector<std::uint8_t>{1});

    sim.SetValue(kSlot, 20);
    RightClick(Modes(), 1, QStringLiteral("Load"));  // mode 2 still holds the factory values
    const JobOutcome* recall = AwaitOutcome();
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->Done());
    EXPECT_EQ(sim.CurrentMode(), 2);
    EXPECT_TRUE(WaitUntil([&] { return PageShowed(factory); }));
    EXPECT_TRUE(WaitUntil([&] { return Modes()->item(1, 0)->text() == QStringLiteral("2-Now"); }));
    EXPECT_EQ(Modes()->HighlightedRow(), 1);

    RightClick(Modes(), 0, QStringLiteral("Load"));  // mode 1, as stored above
    ASSERT_NE(AwaitOutcome(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return PageShowed(stored); }));
    EXPECT_EQ(dialog->Link().table[kSlot].Value(), stored);
    EXPECT_TRUE(WaitUntil([&] { return Modes()->item(0, 0)->text() == QStringLiteral("1-Now"); }));
}

// A preset saved on the PC and loaded again restores the processor's setting.
TEST_F(EndToEndTest, APresetSavedOnThePcRestoresTheProcessor) {
    const std::uint16_t saved = sim.Value(kSlot);
    TypeName(0, QStringLiteral("Show"));
    const JobOutcome* save = AwaitOutcome();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->Done());
    EXPECT_EQ(save->savedPath, DataFolder() + "Show.keb");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Save successfully!"));
    EXPECT_EQ(boxes.back().text, FromUtf8(DataFolder() + "Show.keb"));
    // The list shows the file where it landed.
    ASSERT_EQ(Names(), (std::vector<QString>{"Show.keb", ""}));
    EXPECT_EQ(Presets()->FolderOf(0), DataFolder());

    SetParam(dialog->Link(), kSlot, saved + 5);
    ASSERT_TRUE(WaitUntil([&] { return sim.Value(kSlot) == saved + 5; }));

    RightClick(Presets(), 0, QStringLiteral("load to DSP"));
    const JobOutcome* load = AwaitOutcome();
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->Done());
    EXPECT_EQ(sim.Value(kSlot), saved);
    EXPECT_EQ(dialog->Link().table[kSlot].Value(), saved);
}

// A damaged, foreign-model or password-protected preset is refused by the load with its notice
// and changes nothing on the processor.
TEST_F(EndToEndTest, PresetsTheProcessorCannotTakeChangeNothing) {
    WritePreset(DataFolder() + "Foreign.keb", 9, 4000);
    test::WriteText(DataFolder() + "Damaged.keb", "not a preset");
    const std::vector<std::uint16_t> values(kPresetValueCount, 9);
    test::WriteAll(DataFolder() + "Locked.keb",
                   test::EncodeImage(test::ForeignImage(512, values, 5000, 1)));
    Presets()->Refresh();
    ASSERT_EQ(Names(), (std::vector<QString>{"Damaged.keb", "Foreign.keb", "Locked.keb", ""}));

    const SlotValues before = Processor();
    const struct {
        JobRefusal refusal;
        const char* notice;
    } expected[] = {{JobRefusal::kNoFile, "No files。"},
                    {JobRefusal::kWrongModel, "Wrong file version。"},
                    {JobRefusal::kPassword, "The data has a password ."}};
    for (int row = 0; row < 3; ++row) {
        boxes.clear();
        RightClick(Presets(), row, QStringLiteral("load to DSP"));
        const JobOutcome* load = AwaitOutcome();
        ASSERT_NE(load, nullptr) << row;
        EXPECT_EQ(load->result, JobResult::kRefused) << row;
        EXPECT_EQ(load->refusal, expected[row].refusal) << row;
        EXPECT_TRUE(BoxTexts().contains(QString::fromUtf8(expected[row].notice))) << row;
    }
    EXPECT_EQ(Processor(), before);
}

// While the link is lost the menu says so and the timer keeps going; once it is back the
// window's commands work again.
TEST_F(EndToEndTest, TheWindowGoesOnAcrossALinkLoss) {
    Faults silent;
    silent.silent = true;
    sim.SetFaults(silent);
    ASSERT_TRUE(WaitUntil([&] { return dialog->Link().state.LinkUp() == 0; }));
    RightClick(Modes(), 2, QStringLiteral("Load"));
    EXPECT_EQ(boxes.back().text, QStringLiteral("No Device!"));
    Slot& mode = dialog->Link().table[kSlotCurrentMode];
    mode.readRequest = 0;
    EXPECT_TRUE(WaitUntil([&] { return mode.IsReadRequested(); }));

    sim.SetFaults(Faults{});
    ASSERT_TRUE(WaitLinked());
    RightClick(Modes(), 2, QStringLiteral("Load"));
    const JobOutcome* recall = AwaitOutcome();
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->Done());
    EXPECT_TRUE(WaitUntil([&] { return Modes()->item(2, 0)->text() == QStringLiteral("3-Now"); }));
}

}  // namespace
}  // namespace qv
