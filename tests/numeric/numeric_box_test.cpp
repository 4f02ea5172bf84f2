/*
 * Drives a number entry box through the events a user would cause (typed text with a commit key,
 * arrow keys, wheel, focus, clicks) and checks the index it holds, the text it shows, the pixels
 * it draws and the messages its parent receives. A test first configures the box's kind, range and
 * format, then sends events straight to the inner edit or the box. The parent records what it is
 * told, and `Notified` turns that record into a list of indices. The record grows through a test,
 * so a loop over cases empties it before it checks a single case.
 */
#include "controls/numeric/numeric_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

using test::Received;
using test::Recorder;

constexpr std::uint32_t kBoxId = 7210;
constexpr int kTag = 4;

// A box of the output page's size, configured by the test for one value kind.
class NumericBoxTest : public ::testing::Test {
  protected:
    NumericBoxTest() : box(&parent, kBoxId) {
        parent.resize(300, 100);
        box.setGeometry(10, 10, 80, 24);
        box.SetTag(kTag);
        box.SetFont(14, 0xFFFFFFFF, QStringLiteral("Arial"));
    }
    // Gives no value, so tests that need a starting one call `SetValue` afterwards. `min` and
    // `max` are in index units: with divisor 10, a range of -300 to 60 covers -30.0 to 6.0.
    void Configure(NumericBox::ValueKind kind, int min, int max, int divisor,
                   const char* format = "%0.0fdB") {
        box.SetValueKind(kind, divisor);
        box.SetRange(min, max);
        box.SetFormat(QString::fromUtf8(format));
    }
    QLineEdit& Edit() { return *box.InnerEdit(); }
    // Types `text` into the inner edit and presses `key` there.
    void TypeAndPress(const QString& text, int key = Qt::Key_Return) {
        // `setText` changes the shown text alone; the box takes it up when the key press arrives.
        Edit().setText(text);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Edit(), &event);
    }
    // The wheel over the inner edit (most of the box) reaches the box too.
    void SendWheel(int delta, QWidget* target) {
        // The delta goes in as the angle delta, where 120 is one notch of a usual wheel; the pixel
        // delta stays null.
        QWheelEvent event(QPointF(10, 5), QPointF(10, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    void SendFocus(QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
        // The event is sent by hand, so the box's reaction can be tested without a shown or active
        // window. Qt's own `hasFocus()` does not change through it.
        QFocusEvent event(type, reason);
        QApplication::sendEvent(&Edit(), &event);
    }
    // Also checks that every message carries the box's id and tag. It does not empty the record,
    // so a second call returns the earlier values again.
    std::vector<std::intptr_t> Notified() const {
        std::vector<std::intptr_t> values;
        for (const Received& m : parent.messages) {
            EXPECT_EQ(m.number, kBoxId);
            EXPECT_EQ(m.wParam, static_cast<std::uintptr_t>(kTag));
            values.push_back(m.lParam);
        }
        return values;
    }

    // Declared before `box` so that it is built first and destroyed last. The box then leaves its
    // parent before the parent would delete its children, which matters because the box is a
    // member and not on the heap.
    Recorder parent;
    NumericBox box;
};

// The typed number times the divisor, cut toward zero and clamped, becomes the index: -1.25 gives
// -12.5, then -12, shown as -1.2. 12 gives 120, clamped to 60. The very long number ends at the
// minimum instead of wrapping round.
TEST_F(NumericBoxTest, PlainKindKeepsOnlyTheNumberAndScalesByTheDivisor) {
    Configure(NumericBox::kKindPlain, -300, 60, 10, "%0.1f dBu");
    struct Case {
        const char* typed;
        int index;
        const char* shown;
    };
    for (const auto& c :
         {Case{"-30.0 dBu", -300, "-30.0 dBu"}, Case{"+6", 60, "6.0 dBu"},
          Case{"abc", 0, "0.0 dBu"}, Case{"-1.25", -12, "-1.2 dBu"}, Case{"12", 60, "6.0 dBu"},
          Case{"-99999999999999999999999", -300, "-30.0 dBu"}}) {
        parent.messages.clear();
        TypeAndPress(QString::fromUtf8(c.typed));
        EXPECT_EQ(box.Index(), c.index) << c.typed;
        EXPECT_EQ(Notified(), std::vector<std::intptr_t>{c.index}) << c.typed;
        EXPECT_EQ(Edit().text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // The last case left index -300, and -300 / 10 is -30.0.
    EXPECT_DOUBLE_EQ(box.GetValue(), -30.0);
}

// Zero lies below the minimum of 10, so 10 is committed and shown as 10 / 10 = 1.0.
TEST_F(NumericBoxTest, NothingReadableCommitsZeroClampedIntoTheRange) {
    Configure(NumericBox::kKindPlainAlt, 10, 1000, 10, "%0.1f");
    TypeAndPress(QStringLiteral("ratio"));
    EXPECT_EQ(Notified(), std::vector<std::intptr_t>{10});
    EXPECT_EQ(Edit().text(), QStringLiteral("1.0"));
}

// "1k" reads as 1, not 1000, and so ends at the lowest entry, 20.0. 99.9 moves up to 102, while
// 98.7 is an entry itself and stays. Values past the end take 20000. The shown text has no "dB"
// although the default format does: this kind does not show its values through the format.
TEST_F(NumericBoxTest, FrequencyKindTakesTheFirstLadderEntryNotBelow) {
    Configure(NumericBox::kKindFrequency, 0, 235, 1);
    struct Case {
        const char* typed;
        double hz;
        const char* shown;
    };
    for (const auto& c :
         {Case{"1k", 20.0, "20.0"}, Case{"20.3", 20.6, "20.6"}, Case{"020.60", 20.6, "20.6"},
          Case{"99.9", 102, "102"}, Case{"98.7", 98.7, "98.7"}, Case{"25000 Hz", 20000, "20000"},
          Case{"-5", 20.0, "20.0"}}) {
        parent.messages.clear();
        TypeAndPress(QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(box.GetValue(), c.hz) << c.typed;
        EXPECT_EQ(Notified(), std::vector<std::intptr_t>{box.Index()}) << c.typed;
        EXPECT_EQ(Edit().text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    TypeAndPress(QStringLiteral("20.3"));
    EXPECT_EQ(box.Index(), 1);
}

// Indices 106 and 107 both show 100ms. Typed text takes the first of them, even for 500, and index
// 107 is reached here by stepping up from it.
TEST_F(NumericBoxTest, ReleaseKindAndItsDoubleHundred) {
    Configure(NumericBox::kKindRelease, 0, 107, 1);
    struct Case {
        const char* typed;
        int index;
        const char* shown;
    };
    for (const auto& c :
         {Case{"0.35", 1, "0.4ms"}, Case{"0.2", 0, "0.3ms"}, Case{"1", 7, "1ms"},
          Case{"1.5", 8, "2ms"}, Case{"100", 106, "100ms"}, Case{"500", 106, "100ms"}}) {
        TypeAndPress(QString::fromUtf8(c.typed));
        EXPECT_EQ(box.Index(), c.index) << c.typed;
        EXPECT_EQ(Edit().text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_EQ(box.FormatValue(106), QStringLiteral("100ms"));
    EXPECT_EQ(box.FormatValue(107), QStringLiteral("100ms"));
    // The typed 100 is read as index 106 first, then the key adds the default step of 1.
    TypeAndPress(QStringLiteral("100"), Qt::Key_Up);
    EXPECT_EQ(box.Index(), 107);
    EXPECT_DOUBLE_EQ(box.GetValue(), 100.0);
}

// In order: 100 + 5 is clamped to 100; the wheel down gives 95; the typed 40 gives 45 up and 35
// down; 2 - 5 is clamped to 0; Enter commits 70. The arrow keys start from the typed text, not
// from the index held before.
TEST_F(NumericBoxTest, WheelAndKeysStepFromTheTypedTextAndAlwaysNotify) {
    Configure(NumericBox::kKindPlain, 0, 100, 1, "%0.0fdb");
    box.SetStep(5);
    box.SetValue(100);
    SendWheel(120, &Edit());  // at the maximum: stays there, still notifies
    // Three notches in one event still make one step of 5. This one goes to the box itself, not to
    // the edit.
    SendWheel(-360, &box);
    TypeAndPress(QStringLiteral("40db"), Qt::Key_Up);
    TypeAndPress(QStringLiteral("40db"), Qt::Key_Down);
    TypeAndPress(QStringLiteral("2"), Qt::Key_Down);
    TypeAndPress(QStringLiteral("70"), Qt::Key_Enter);
    EXPECT_EQ(Notified(), (std::vector<std::intptr_t>{100, 95, 45, 35, 0, 70}));
    EXPECT_EQ(Edit().text(), QStringLiteral("70db"));
}

TEST_F(NumericBoxTest, OtherKeysGoToTheEdit) {
    Configure(NumericBox::kKindPlain, 0, 100, 1, "%0.0f");
    box.SetValue(5);
    // Puts the cursor behind the 5, so the typed 7 makes 57.
    Edit().setCursorPosition(1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(&Edit(), &key);
    EXPECT_EQ(Edit().text(), QStringLiteral("57"));
    EXPECT_EQ(box.Index(), 5);  // not interpreted before a commit
    EXPECT_TRUE(parent.messages.empty());
}

// The list grows by one 30 for the first gain, nothing for the unchanged loss, 30 for the second
// gain, 42 for the changed loss and 42 for the third gain.
TEST_F(NumericBoxTest, FocusGainAlwaysNotifiesLossOnlyOnAChange) {
    Configure(NumericBox::kKindPlain, 0, 100, 1);
    box.SetValue(30);
    EXPECT_TRUE(parent.messages.empty());  // SetValue tells nobody

    SendFocus(QEvent::FocusIn);
    EXPECT_TRUE(box.IsFocused());
    SendFocus(QEvent::FocusOut);
    EXPECT_FALSE(box.IsFocused());
    EXPECT_EQ(Notified(), std::vector<std::intptr_t>{30});

    SendFocus(QEvent::FocusIn);
    Edit().setText(QStringLiteral("42dB"));
    SendFocus(QEvent::FocusOut);
    EXPECT_EQ(Notified(), (std::vector<std::intptr_t>{30, 30, 42}));
    EXPECT_EQ(box.Index(), 42);

    // The edit's own context menu opening and closing is no focus change: typed text stays
    // uncommitted and the owner hears nothing.
    SendFocus(QEvent::FocusIn);
    Edit().setText(QStringLiteral("50"));
    SendFocus(QEvent::FocusOut, Qt::PopupFocusReason);
    SendFocus(QEvent::FocusIn, Qt::PopupFocusReason);
    EXPECT_TRUE(box.IsFocused());
    EXPECT_EQ(box.Index(), 42);
    EXPECT_EQ(Notified(), (std::vector<std::intptr_t>{30, 30, 42, 42}));
}

// Activating the window must not hand the box the focus: its owner would hear of a change that
// nobody made. A click still gives it the focus.
TEST_F(NumericBoxTest, TakesTheFocusFromAClickOnlyNotFromTheWindow) {
    Configure(NumericBox::kKindPlain, 0, 100, 1);
    parent.show();
    parent.activateWindow();
    // Makes the window active for Qt even where the platform does not do it by itself; the pending
    // events then run, so any focus handed out with the activation would show in the checks below.
    QApplication::setActiveWindow(&parent);
    QApplication::processEvents();
    EXPECT_FALSE(Edit().hasFocus());
    EXPECT_TRUE(parent.messages.empty());

    // (2, 2) lies above the inner edit, which starts at y = 5, so the click hits the box and the
    // box has to pass the focus on.
    test::Press(&box, QPoint(2, 2));
    test::Release(&box, QPoint(2, 2));
    EXPECT_TRUE(Edit().hasFocus());
    EXPECT_EQ(Notified().size(), 1u);
    parent.hide();
}

// The fill changes from grey to black with the focus while the frame keeps its colour. The edit's
// base colour must follow the fill, or it would stand out as a patch. Its place follows from the
// box of 80 by 24: y is (24 - 14) / 2 = 5, and the width is 80 less one frame pixel on either
// side.
TEST_F(NumericBoxTest, FaceUsesTheFillOfTheFocusStateAndTheEditMatchesIt) {
    Configure(NumericBox::kKindPlain, 0, 100, 1);
    box.SetValue(30);
    const QImage idle = box.Face();
    EXPECT_EQ(idle.pixelColor(0, 0), QColor(111, 114, 121));
    EXPECT_EQ(idle.pixelColor(79, 23), QColor(111, 114, 121));
    EXPECT_EQ(idle.pixelColor(3, 3), QColor(51, 54, 61));
    EXPECT_EQ(Edit().palette().color(QPalette::Base), QColor(51, 54, 61));
    EXPECT_EQ(Edit().palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(Edit().text(), QStringLiteral("30dB"));

    SendFocus(QEvent::FocusIn);
    const QImage focused = box.Face();
    EXPECT_EQ(focused.pixelColor(3, 3), QColor(0, 0, 0));
    EXPECT_EQ(focused.pixelColor(0, 12), QColor(111, 114, 121));
    EXPECT_EQ(Edit().palette().color(QPalette::Base), QColor(0, 0, 0));
    // The inner edit is a real edit on the text line SetFont placed: 14 pixels centred.
    EXPECT_EQ(Edit().geometry(), QRect(1, 5, 78, 14));
}

TEST_F(NumericBoxTest, EmptyFormatShowsOnlyFillAndFrame) {
    Configure(NumericBox::kKindPlain, 0, 100, 1, "");
    box.SetValue(30);
    const QImage face = box.Face();
    const QColor fill(51, 54, 61);
    const QColor frame(111, 114, 121);
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == face.width() - 1 || y == face.height() - 1;
            // An assertion stops at the first wrong pixel; otherwise a wrong colour could report
            // up to 80 * 24 = 1920 failures.
            ASSERT_EQ(face.pixelColor(x, y), edge ? frame : fill) << x << "," << y;
        }
    }
    EXPECT_TRUE(Edit().text().isEmpty());
}

TEST_F(NumericBoxTest, FaceTextIsDrawnWithTheValue) {
    Configure(NumericBox::kKindPlain, 0, 100, 1);
    box.SetValue(88);
    const QImage face = box.Face();
    int light = 0;
    for (int y = 1; y < 23; ++y) {
        // The fill has a lightness of 56 and the frame 116, so a pixel above 200 can come from the
        // white text alone.
        for (int x = 1; x < 79; ++x) light += face.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    }
    EXPECT_GT(light, 10);
}

// An owner's change shows at the next paint: every setter of the look marks the face stale.
TEST_F(NumericBoxTest, EverySetterOfTheLookMarksTheFaceStale) {
    // The setters run in this order on one box and their effects add up: the frequency kind makes
    // 20.3 take entry 1, which the range 0 to 20 allows, and the focus stays on for the black fill
    // checked at the end.
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"SetRange", [&] { box.SetRange(0, 20); }},
        {"SetValueKind", [&] { box.SetValueKind(NumericBox::kKindFrequency, 1); }},
        {"SetFormat", [&] { box.SetFormat(QStringLiteral("%0.1f")); }},
        {"SetFocused", [&] { box.SetFocused(true); }},
        {"SetValue", [&] { box.SetValue(20.3); }},
    };
    for (const auto& [name, set] : setters) {
        // Settles any rebuild still due, so the count read next grows through the setter alone.
        box.Face();
        const int before = box.FaceBuildCount();
        set();
        box.Face();
        EXPECT_EQ(box.FaceBuildCount(), before + 1) << name;
    }
    EXPECT_EQ(box.Face().pixelColor(3, 3), QColor(0, 0, 0));  // the focused fill
    EXPECT_EQ(Edit().text(), QStringLiteral("20.6"));         // index 1 of the frequency ladder
}

// An owner range wider than its ladder must never read past the table.
TEST_F(NumericBoxTest, IndexBeyondTheLadderShowsNothingAndReadsZero) {
    // The maximum of 300 lets the index pass the end of the ladder, where text must be empty and
    // the value zero.
    Configure(NumericBox::kKindFrequency, 0, 300, 1);
    box.SetStep(10);
    TypeAndPress(QStringLiteral("20000"), Qt::Key_Up);  // entry 234 + 10
    EXPECT_EQ(box.Index(), 244);
    EXPECT_DOUBLE_EQ(box.GetValue(), 0.0);
    EXPECT_TRUE(box.FormatValue(238).isEmpty());
    EXPECT_TRUE(box.FormatValue(-1).isEmpty());
}

}  // namespace
}  // namespace qv
