// An EQ import on the output pages of the real main window, linked to the virtual processor in
// this process: it lands in exactly the chosen output's slots, and "Joint" carries it over.
#include <set>
#include <vector>

#include "controls/band/band_strip.h"
#include "controls/graph/response_graph.h"
#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "pages/eq_import_dialog.h"
#include "tests/output_page/eq_text_sample.h"
#include "tests/output_page/linked_fixture.h"

namespace qv::test {
namespace {

namespace eqx = eq_exchange;
using namespace slot_map;

class EqExchangeLinkedTest : public LinkedPagesTest {
  protected:
    // The hook answers every import dialog with OK and keeps its Joint note. It captures this
    // fixture, so `TearDown` clears it before the rest is taken down.
    void SetUp() override {
        LinkedPagesTest::SetUp();
        SetEqImportDialogHook([this](EqImportDialog& shown) {
            joints.push_back(shown.JointNote());
            return true;
        });
    }
    void TearDown() override {
        SetEqImportDialogHook({});
        LinkedPagesTest::TearDown();
    }

    // One note for each dialog shown, empty while Joint is off. Comparing the whole list also
    // checks that exactly one dialog came up.
    std::vector<QString> joints;
};

TEST_F(EqExchangeLinkedTest, APasteIntoOut2LandsInExactlyItsSlotsOfTheProcessor) {
    StartLinked();
    const SlotValues before = sim.Values();
    SetClipboard(kThreeBands);
    Out(1)->PasteEq();
    ASSERT_EQ(joints, std::vector<QString>{QString()});

    const eqx::ImportPlan plan = eqx::PlanImport(eqx::ReadEqText(kThreeBands).eq);
    const auto values = eqx::ImportSlotValues(plan, 1);
    // The writes travel over the link after `PasteEq` has returned, so the processor's values are
    // polled.
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& [slot, value] : values) {
            if (sim.Value(slot) != value) return false;
        }
        return true;
    }));
    // A stray write could still be waiting when the planned values have arrived; the comparison
    // below must not run before it is through.
    ASSERT_TRUE(WaitUntil([this] { return NothingPending(); }));
    std::set<int> planned;
    for (const auto& [slot, value] : values) planned.insert(slot);
    // Checked in this direction only: a planned slot may already have held its value and then does
    // not count as changed.
    for (const int slot : ChangedSince(before)) EXPECT_EQ(planned.count(slot), 1U) << slot;
    // Output 1 is not touched: none of its slots was even written.
    for (const int slot : WrittenSlots()) {
        // Relies on the band slots of an output lying in one run, from the shape of band 0 to the
        // Q of band 14.
        EXPECT_FALSE(slot >= BandShapeSlot(0, 0) && slot <= BandQSlot(0, 14)) << slot;
        EXPECT_NE(slot, HighPassKindSlot(0));
        EXPECT_NE(slot, HighPassFreqSlot(0));
    }
    EXPECT_EQ(Out(1)->Strip(0)->Type(), 6);
    EXPECT_EQ(Out(0)->Strip(0)->Type(), 7);
}

TEST_F(EqExchangeLinkedTest, WithJointOnOut2FollowsAnImportIntoOut1) {
    StartLinked();
    test::Press(window->TabButton(3), QPoint(10, 10));
    test::Release(window->TabButton(3), QPoint(10, 10));
    Flush();
    ASSERT_EQ(window->Link().JoinedChannels.load(), 1);

    SetClipboard(kThreeBands);
    Out(0)->PasteEq();
    ASSERT_EQ(joints, std::vector<QString>{QStringLiteral("Joint is on: output 2 follows.")});
    EXPECT_TRUE(WaitUntil([this] {
        return sim.Value(BandGainSlot(0, 0)) == 545 && sim.Value(BandGainSlot(1, 0)) == 545 &&
               sim.Value(BandShapeSlot(1, 2)) == 5 &&
               sim.Value(HighPassFreqSlot(1)) == 0x8000 + 802;
    }));
    // Output 2's page takes the values over after the processor has them, so it needs a wait of
    // its own.
    EXPECT_TRUE(WaitUntil([this] { return Out(1)->Strip(2)->Type() == 5; }));
    // Graph point 2 is band 0, because bands start at point 2.
    EXPECT_EQ(Out(1)->Graph()->Gain10(2), 45);
}

}  // namespace
}  // namespace qv::test
