// The output page's children, their places at the window's scale, its shape, its paint and the
// keys it keeps.
#include <QLineEdit>

#include <vector>

#include "tests/output_page/page_fixture.h"

namespace qv::test {
namespace {

using LayoutTest = OutputPageTest;

TEST_F(LayoutTest, ChildrenAreMadeInOrderWithTheirPlacesIdsAndStartValues) {
    // Made in this order: graph, strips, row labels, buttons, section labels, edits, lists.
    std::vector<QWidget*> expected{graph()};
    for (int b = 0; b < 15; ++b) expected.push_back(strip(b));
    for (int i = 0; i < 4; ++i) expected.push_back(page()->RowLabel(i));
    for (int i = 0; i < 4; ++i) expected.push_back(button(i));
    for (int i = 0; i < 13; ++i) expected.push_back(page()->SectionLabel(i));
    for (int j = 0; j < 5; ++j) expected.push_back(edit(j));
    for (int i = 0; i < 5; ++i) expected.push_back(list(i));
    std::vector<QWidget*> children;
    for (QObject* child : page()->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) children.push_back(w);
    }
    EXPECT_EQ(children, expected);

    struct Place {
        QWidget* w;
        QRect rect;
        std::uint32_t id;
    };
    const Place places[] = {
        {graph(), {10, 276, 853, 305}, 6024},
        {strip(0), {67, 12, 47, 194}, 2024},
        {strip(14), {809, 12, 47, 194}, 2024},
        {page()->RowLabel(0), {15, 27, 50, 18}, 12024},
        {page()->RowLabel(3), {15, 141, 50, 18}, 12024},
        {button(0), {698, 227, 76, 41}, 13024},
        {button(1), {780, 227, 76, 41}, 13024},
        {button(2), {-544, 227, 76, 41}, 13024},  // MUTE and GEQ/PEQ are never seen
        {button(3), {-462, 227, 76, 41}, 13024},
        {page()->SectionLabel(0), {876, 18, 160, 20}, 15024},
        {page()->SectionLabel(12), {876, 318, 70, 20}, 15036},
        {edit(0), {946, 53, 70, 20}, 16024},
        {edit(1), {1113, 53, 70, 20}, 16025},
        {edit(4), {946, 318, 70, 20}, 16028},
        {list(0), {946, 88, 80, 20}, 16124},
        {list(3), {1113, 123, 80, 20}, 16127},
        {list(4), {946, 248, 80, 20}, 16128},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.w->geometry(), p.rect) << p.id;
        EXPECT_EQ(ControlId(p.w), p.id);
    }
    for (int b = 0; b < 15; ++b) EXPECT_EQ(strip(b)->Tag(), b);

    // Buttons: reset plain, bypass and GEQ/PEQ toggles off, MUTE a toggle on.
    const int toggles[] = {0, 1, 2, 1};
    const char* texts[] = {"reset", "bypass", "MUTE", "GEQ"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(button(i)->ToggleState(), toggles[i]) << i;
        EXPECT_EQ(button(i)->Text(), QString::fromUtf8(texts[i])) << i;
    }
    EXPECT_EQ(page()->SectionLabel(3)->Text(), QStringLiteral("Slope:"));
    EXPECT_EQ(page()->RowLabel(2)->Text(), QStringLiteral("Q/HL:"));

    // The edits show their start values in their own formats.
    const char* shown[] = {"20.0", "20000", "-30.0 dBu", "0.3ms", "1.0"};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(edit(j)->InnerEdit()->text(), QString::fromUtf8(shown[j])) << j;
        EXPECT_EQ(edit(j)->Tag(), j);
    }
    // Every list starts at its first entry and drops down 150 pixels.
    const int counts[] = {3, 9, 3, 9, 6};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list(i)->count(), counts[i]) << i;
        EXPECT_EQ(list(i)->CurSel(), 0) << i;
        EXPECT_EQ(list(i)->DropHeight(), 150) << i;
    }
    EXPECT_EQ(list(1)->itemText(8), QStringLiteral("OFF"));
    EXPECT_EQ(list(4)->itemText(5), QStringLiteral("Atk*32"));

    // The graph's bands start at the default frequencies, 0 dB and Q 1.4, and so do the strips.
    EXPECT_DOUBLE_EQ(graph()->Frequency(2 + 8), 715.0);
    EXPECT_DOUBLE_EQ(graph()->Frequency(1), 20000.0);
    EXPECT_DOUBLE_EQ(graph()->Q(2 + 3), 1.4);
    EXPECT_EQ(strip(8)->FieldText(1), QStringLiteral("715"));
    EXPECT_EQ(strip(3)->FieldText(2), QStringLiteral("1.40"));
    EXPECT_TRUE(graph()->IsEqOn());
}

TEST_F(LayoutTest, FollowsTheWindowsScaleButKeepsItsLayoutBelowHalf) {
    host->Resize(QSize(2418, 1408));
    EXPECT_EQ(graph()->geometry(), QRect(20, 552, 1706, 610));
    EXPECT_EQ(strip(1)->geometry(), QRect(240, 24, 94, 388));
    EXPECT_EQ(list(0)->geometry(), QRect(1892, 176, 160, 40));
    EXPECT_EQ(list(0)->DropHeight(), 300);
    EXPECT_EQ(button(0)->FontSize(), 30.0);

    // Only as wide: the strips keep their size (the common scale is 1).
    host->Resize(QSize(2418, 704));
    EXPECT_EQ(strip(1)->geometry(), QRect(240, 12, 47, 194));
    EXPECT_EQ(edit(0)->geometry(), QRect(1892, 53, 140, 20));
    EXPECT_EQ(button(0)->FontSize(), 15.0);

    // Too small to lay out: everything stays where it was.
    const QRect graphBefore = graph()->geometry();
    const QRect stripBefore = strip(7)->geometry();
    host->Resize(QSize(580, 340));
    EXPECT_LT(page()->Scale().s, 0.5);
    EXPECT_EQ(graph()->geometry(), graphBefore);
    EXPECT_EQ(strip(7)->geometry(), stripBefore);
    EXPECT_EQ(button(0)->FontSize(), 15.0);
}

// The page covers the main page except its lower right corner.
TEST_F(LayoutTest, ShapeLeavesTheMainPagesCornerFree) {
    const QRegion mask = page()->mask();
    for (const QPoint inside :
         {QPoint(5, 5), QPoint(1200, 150), QPoint(950, 300), QPoint(500, 590)}) {
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
    }
    for (const QPoint outside : {QPoint(1100, 170), QPoint(1100, 400), QPoint(900, 500)}) {
        EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    }
}

// The page shows the part of the skin under it, and its controls over that.
TEST_F(LayoutTest, PaintShowsTheSkinUnderThePageAndTheControlsOverIt) {
    const QImage frame = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& skin = host->Skin().Image();
    // An empty place of the page, below the buttons (in the host's coordinates).
    const QPoint empty(400, 112 + 240);
    EXPECT_EQ(frame.pixel(empty), skin.pixel(empty));
    // The graph's plot is black where no curve or grid line runs.
    const QPoint plot = graph()->mapTo(host.get(), QPoint(graph()->width() / 2 + 7, 20));
    EXPECT_EQ(QColor(frame.pixel(plot)), QColor(Qt::black));
    // The edit's dark fill.
    const QPoint box = edit(3)->mapTo(host.get(), QPoint(3, edit(3)->height() - 3));
    EXPECT_EQ(QColor(frame.pixel(box)), QColor(51, 54, 61));
}

TEST_F(LayoutTest, EnterTabLeftAndRightStayOnThePageUpDownAndEnterReachTheEdits) {
    // A tab stop elsewhere in the window that Tab would reach.
    auto* elsewhere = new QLineEdit(host.get());
    elsewhere->setGeometry(0, 0, 40, 20);
    elsewhere->show();
    QLineEdit* threshold = edit(2)->InnerEdit();
    threshold->setFocus(Qt::MouseFocusReason);
    TakeItems();  // the focus gain

    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        Key(threshold, key);
        EXPECT_TRUE(threshold->hasFocus()) << key;
    }
    Key(threshold, Qt::Key_Up);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{84, 201}}));  // -29.9 dBu
    Key(threshold, Qt::Key_Down);
    Key(threshold, Qt::Key_Enter);
    EXPECT_EQ(TakeItems(), (std::vector<SentItem>{{84, 200}, {84, 200}}));

    graph()->setFocus(Qt::MouseFocusReason);
    for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_Tab}) {
        Key(graph(), key);
    }
    page()->setFocus();
    Key(page(), Qt::Key_Return);
    Key(page(), Qt::Key_Enter);
    EXPECT_TRUE(host->keys.empty());
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(TakeItems().empty());

    // Other keys go on as usual.
    Key(page(), Qt::Key_F5);
    EXPECT_EQ(host->keys, std::vector<int>{Qt::Key_F5});

    // A click on the page's own background takes the focus from its controls.
    threshold->setFocus(Qt::MouseFocusReason);
    Press(page(), QPoint(400, 240));
    Release(page(), QPoint(400, 240));
    EXPECT_TRUE(page()->hasFocus());
}

}  // namespace
}  // namespace qv::test
