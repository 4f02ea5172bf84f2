// What the output page does with its children's reports: the controls that show the same value
// follow, and the page items go out in their order.
#include <QLineEdit>
#include <QWheelEvent>

#include <functional>
#include <vector>

#include "params/encodings.h"
#include "tests/output_page/page_fixture.h"

namespace qv::test {
namespace {

using EventsTest = OutputPageTest;

constexpr int kBand3Point = 5;  // graph point of band 3

std::vector<int> Repeated(const std::vector<int>& group, std::size_t times) {
    std::vector<int> all;
    for (std::size_t i = 0; i < times; ++i) all.insert(all.end(), group.begin(), group.end());
    return all;
}

TEST_F(EventsTest, DraggingBand3InTheGraphSendsShapeGainFrequencyAndQAndTheStripFollows) {
    const QPoint from = graph()->MarkerCentre(kBand3Point);
    const QPoint to = from + QPoint(40, -50);
    Press(graph(), from);
    Move(graph(), from + QPoint(20, -25), Qt::LeftButton);
    Move(graph(), to, Qt::LeftButton);
    Release(graph(), to);

    const std::vector<SentItem> items = TakeItems();
    std::vector<int> numbers;
    for (const SentItem& s : items) numbers.push_back(s.item);
    // Once for the press, once for each move.
    EXPECT_EQ(numbers, Repeated({3, 48, 18, 33}, 3));
    EXPECT_EQ(host->pageNumbers.front(), 0u);

    // The last group carries what the graph shows, as the strip now shows it.
    const int gain10 = graph()->Gain10(kBand3Point);
    EXPECT_GT(gain10, 0);
    EXPECT_EQ(items[8], (SentItem{3, 7}));
    EXPECT_EQ(items[9], (SentItem{48, gain10 + 500}));
    EXPECT_EQ(items[10], (SentItem{18, EncodeFrequency(graph()->Frequency(kBand3Point))}));
    EXPECT_EQ(items[11], (SentItem{33, 140}));
    EXPECT_DOUBLE_EQ(strip(3)->GetField(0, 0), gain10 / 10.0);
    EXPECT_DOUBLE_EQ(strip(3)->GetField(1, 0), graph()->Frequency(kBand3Point));
    EXPECT_DOUBLE_EQ(strip(3)->Gain(), gain10 / 10.0);
}

TEST_F(EventsTest, AStripChangeMovesTheGraphAndSendsOnlyItsOwnItem) {
    // The gain: Up on the strip.
    strip(3)->setFocus();
    Key(strip(3), Qt::Key_Up);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{48, 501}}));
    EXPECT_EQ(graph()->Gain10(kBand3Point), 1);

    // The frequency: typed and committed.
    QLineEdit* frequency = strip(3)->FieldEdit(1);
    frequency->setText(QStringLiteral("1000"));
    Key(frequency, Qt::Key_Return);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{18, 1019}}));
    EXPECT_DOUBLE_EQ(graph()->Frequency(kBand3Point), 1019.0);

    // The Q, by the wheel while its field has the focus.
    QLineEdit* q = strip(3)->FieldEdit(2);
    q->setFocus(Qt::MouseFocusReason);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip(3), &wheel);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{33, 150}}));
    EXPECT_DOUBLE_EQ(graph()->Q(kBand3Point), 1.5);

    // The shape: a click on the second letter (high shelf).
    const QPoint letter = strip(3)->TypeLetterArea(1).center();
    Press(strip(3), letter);
    Release(strip(3), letter);
    EXPECT_EQ(TakeItems().back(), (SentItem{3, 5}));
    EXPECT_EQ(graph()->Shape(kBand3Point), 5);
}

// Everything one typed Q sends, from the click into its field to the click that leaves it: its
// own item, on Enter and once more as the field lets go, and nothing of the band's other values.
TEST_F(EventsTest, AQFieldCommitSendsOnlyItsOwnItemOnEnterAndOnLeaving) {
    QLineEdit* q = strip(3)->FieldEdit(2);
    q->setFocus(Qt::MouseFocusReason);
    Flush();
    ASSERT_TRUE(q->hasFocus());
    q->selectAll();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(q, &typed);
    EXPECT_EQ(q->text(), QStringLiteral("5"));
    Key(q, Qt::Key_Return);
    Flush();
    EXPECT_EQ(q->text(), QStringLiteral("5.00"));
    // The user leaves the field for the graph.
    Press(graph(), QPoint(5, 5));
    Release(graph(), QPoint(5, 5));
    Flush();
    EXPECT_FALSE(q->hasFocus());
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{33, 500}, {33, 500}}));
    EXPECT_DOUBLE_EQ(graph()->Q(kBand3Point), 5.0);
}

// Reports of points the graph does not have change nothing, whatever they say.
TEST_F(EventsTest, GraphReportsBeyondTheBandsAreIgnored) {
    const QString high = edit(0)->InnerEdit()->text();
    const QString stripText = strip(14)->FieldText(1);
    for (const std::uintptr_t which : {0u, 1u, 2u, 7u}) {
        for (const std::intptr_t band : {15, 16, 1000}) {
            SendMessage(page(), 6024, which, band);
        }
    }
    EXPECT_TRUE(TakeItems().empty());
    EXPECT_EQ(edit(0)->InnerEdit()->text(), high);
    EXPECT_EQ(strip(14)->FieldText(1), stripText);
}

TEST_F(EventsTest, CrossoverMarkersMoveTheirEditsAndEditsMoveTheMarkers) {
    // The wheel on the selected high-pass marker: one ladder step up in frequency.
    graph()->SetCrossoverFrequency(0, 20.6);
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(graph(), &wheel);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{78, 0x8000 + 212}}));
    EXPECT_EQ(edit(0)->InnerEdit()->text(), QStringLiteral("21.2"));

    // Dragging the low-pass marker.
    const QPoint from = graph()->MarkerCentre(1);
    Press(graph(), from);
    Move(graph(), from - QPoint(200, 0), Qt::LeftButton);
    Release(graph(), from - QPoint(200, 0));
    const std::vector<SentItem> items = TakeItems();
    ASSERT_FALSE(items.empty());
    for (const SentItem& s : items) EXPECT_EQ(s.item, 80);
    EXPECT_EQ(items.back().value, EncodeFrequency(edit(1)->GetValue()));
    EXPECT_LT(edit(1)->GetValue(), 20000.0);

    // Typing into the low-pass edit moves the marker.
    QLineEdit* low = edit(1)->InnerEdit();
    low->setText(QStringLiteral("5000"));
    Key(low, Qt::Key_Return);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{80, 5030}}));  // the ladder's entry
    EXPECT_DOUBLE_EQ(graph()->Frequency(1), 5030.0);
}

// Whatever moves a crossover (the wheel at the ladder's ends, a drag past the plot's edges, a
// value from the processor that is not a ladder entry), the marker, the edit beside it and the
// value sent are one and the same ladder entry.
TEST_F(EventsTest, CrossoverMarkersEditsAndProcessorAgreeAtTheLaddersEnds) {
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph(), &event);
    };
    const auto drag = [this](int point, int dx) {
        const QPoint from = graph()->MarkerCentre(point);
        Press(graph(), from);
        Move(graph(), from + QPoint(dx, 0), Qt::LeftButton);
        Release(graph(), from + QPoint(dx, 0));
    };
    struct Case {
        const char* name;
        int point;  // 0 high-pass, 1 low-pass
        std::int32_t received;
        std::function<void()> act;  // null: only the received value
        double hz;
    };
    const Case cases[] = {
        {"high-pass at 20.0 Hz, wheel forward", 0, 0x8000 + 200, [&] { wheel(120); }, 20.0},
        {"high-pass at 20.6 Hz, two notches forward", 0, 0x8000 + 206,
         [&] {
             wheel(120);
             wheel(120);
         },
         20.0},
        {"low-pass at 20 kHz, wheel backward", 1, 20000, [&] { wheel(-120); }, 20000.0},
        {"high-pass dragged past the left edge", 0, 1000, [&] { drag(0, -2000); }, 20.0},
        {"low-pass dragged past the left edge", 1, 1000, [&] { drag(1, -2000); }, 20.0},
        {"low-pass dragged past the right edge", 1, 1000, [&] { drag(1, 2000); }, 20000.0},
        {"1000 Hz received", 0, 1000, nullptr, 1019.0},
        {"19.0 Hz received", 1, 0x8000 + 190, nullptr, 20.0},
        {"20.3 Hz received", 0, 0x8000 + 203, nullptr, 20.6},
        {"20 600 Hz received", 1, 20600, nullptr, 20000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int item = c.point == 0 ? 78 : 80;
        page()->SetItemValue(item, c.received);
        EXPECT_TRUE(TakeItems().empty());
        if (c.act) {
            c.act();
            const std::vector<SentItem> sent = TakeItems();
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back().item, item);
            EXPECT_DOUBLE_EQ(DecodeFrequency(sent.back().value), c.hz);
        }
        EXPECT_DOUBLE_EQ(graph()->Frequency(c.point), c.hz);
        EXPECT_DOUBLE_EQ(edit(c.point)->GetValue(), c.hz);
        EXPECT_DOUBLE_EQ(DecodeFrequency(page()->GetItemValue(item)), c.hz);
    }
}

TEST_F(EventsTest, LimiterEditsSendTheirItems) {
    struct Case {
        int edit;
        const char* typed;
        SentItem sent;
    };
    const Case cases[] = {
        {2, "-12.5", {84, 375}}, {2, "9", {84, 560}},  // clamped to +6 dBu
        {3, "0.35", {85, 4}},    {3, "100", {85, 1000}},
        {4, "4", {87, 40}},      {4, "0", {87, 10}},  // at least 1.0
    };
    for (const Case& c : cases) {
        QLineEdit* field = edit(c.edit)->InnerEdit();
        field->setText(QString::fromUtf8(c.typed));
        Key(field, Qt::Key_Return);
        EXPECT_EQ(TakeItems(), std::vector<SentItem>{c.sent}) << c.typed;
    }
}

// The type and slope lists of a filter make one code: both send the same item.
TEST_F(EventsTest, ListsSendTheCrossoverCodeAndTheAttack) {
    Pick(1, 3);  // high-pass 24 dB/Oct, Butterworth
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{79, 20}}));
    EXPECT_EQ(graph()->HighPassCode(), 20);
    Pick(0, 1);  // Bessel
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{79, 22}}));
    Pick(3, 8);  // low-pass off
    Pick(2, 2);  // Linkwitz
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{81, 65}, {81, 69}}));
    EXPECT_EQ(graph()->LowPassCode(), 69);
    Pick(4, 4);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{86, 16}}));
}

TEST_F(EventsTest, ResetAsksAndOnYesSendsEveryBandThenBothCrossovers) {
    graph()->SetBandQ(2, 4.0);
    strip(2)->SetField(2, 4.0);
    strip(5)->SetField(0, 6.5);
    graph()->SetBandGain(5, 6.5);
    graph()->SetCrossoverFrequency(1, 3043);
    edit(1)->SetValue(3043);

    answer = kAnswerNo;
    Click(button(0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Whether to reset EQ"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Tip!"));
    EXPECT_TRUE(TakeItems().empty());
    EXPECT_EQ(strip(5)->FieldText(0), QStringLiteral("6.5"));
    EXPECT_DOUBLE_EQ(graph()->Frequency(1), 3043.0);

    answer = kAnswerYes;
    Click(button(0));
    const std::vector<SentItem> items = TakeItems();
    ASSERT_EQ(items.size(), 32u);
    for (int b = 0; b < 15; ++b) {
        EXPECT_EQ(items[2 * b].item, 15 + b);
        EXPECT_EQ(items[2 * b + 1], (SentItem{45 + b, 500}));
    }
    EXPECT_EQ(items[1 * 2].value, 0x8000 + 312);  // 31 Hz arrives as 31.2 Hz
    EXPECT_EQ(items[8 * 2].value, 715);           // 700 Hz as 715 Hz
    EXPECT_EQ(items[30], (SentItem{78, 0x8000 + 200}));
    EXPECT_EQ(items[31], (SentItem{80, 20000}));
    EXPECT_EQ(edit(1)->InnerEdit()->text(), QStringLiteral("20000"));
    EXPECT_EQ(strip(5)->FieldText(0), QStringLiteral("0.0"));
    EXPECT_EQ(graph()->Gain10(2 + 5), 0);
    EXPECT_DOUBLE_EQ(graph()->Frequency(1), 20000.0);
    // Q stays.
    EXPECT_EQ(strip(2)->FieldText(2), QStringLiteral("4.00"));
    EXPECT_DOUBLE_EQ(graph()->Q(2 + 2), 4.0);
}

TEST_F(EventsTest, BypassTogglesTheEqualiserAndTheButtonFollows) {
    Click(button(1));
    EXPECT_FALSE(graph()->IsEqOn());
    EXPECT_EQ(button(1)->ToggleState(), 2);
    Click(button(1));
    EXPECT_TRUE(graph()->IsEqOn());
    EXPECT_EQ(button(1)->ToggleState(), 1);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{60, 0}, {60, 1}}));
}

TEST_F(EventsTest, MuteAndGraphicModeButtons) {
    Click(button(2));
    EXPECT_EQ(TakeItemNumbers(), std::vector<int>{62});

    strip(4)->SetField(2, 2.5);
    graph()->SetBandQ(4, 2.5);
    // The first click turns the button on: parametric, with its text.
    Click(button(3));
    EXPECT_EQ(button(3)->Text(), QStringLiteral("PEQ"));
    EXPECT_FALSE(graph()->IsGraphicMode());
    std::vector<int> qItems;
    for (int b = 0; b < 15; ++b) qItems.push_back(30 + b);
    EXPECT_EQ(TakeItemNumbers(), qItems);

    // The second turns it off: graphic mode, every band at Q 1.4 on the graph; the items carry
    // the strips' Q.
    Click(button(3));
    EXPECT_EQ(button(3)->Text(), QStringLiteral("GEQ"));
    EXPECT_TRUE(graph()->IsGraphicMode());
    EXPECT_DOUBLE_EQ(graph()->Q(2 + 4), 1.4);
    const std::vector<SentItem> items = TakeItems();
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[4], (SentItem{34, 250}));
}

}  // namespace
}  // namespace qv::test
