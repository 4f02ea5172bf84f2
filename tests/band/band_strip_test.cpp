/*
 * Drives a BandStrip with synthetic key, mouse and wheel events and checks its field texts, its
 * notifications and the pixels of its face. The fixture puts the strip on a Recorder parent, which
 * collects the messages the strip sends; many tests clear that list just before the input they
 * measure, so that setup does not count. Field 0 is the gain, fields 1 and 2 step through
 * ascending tables, and a message names the changed field, or 3 for the type. Tests that depend on
 * the focus call Activate first. The last tests check stepping and table lookup without the
 * fixture.
 */
#include "controls/band/band_strip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "params/value_tables.h"
#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

using test::Received;
using test::Recorder;

constexpr std::uint32_t kStripId = 2024;
constexpr int kBand = 3;

// At the reference size the slider runs from y 187 (-24 dB) up to y 90 (+12 dB) on x 22; the
// thumb of 0 dB sits on row 122.
constexpr int kLineX = 22;
constexpr int kRowOfZero = 122;

// Sends a press and a release straight to `target`, whichever widget has the focus. sendEvent
// delivers before it returns, so the result can be checked at once and the events can live on the
// stack.
void Key(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// `delta` goes into the vertical angle, in eighths of a degree: 120 is one notch up, -120 one
// notch down.
void Wheel(QWidget* target, int delta, QPoint at = QPoint(kLineX, 150)) {
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class BandStripTest : public ::testing::Test {
  protected:
    // At the reference size one layout unit is one pixel, so the tests can name rows and columns
    // directly. The offset (10, 12) matters only where the strip is drawn into a frame of the
    // parent's size.
    BandStripTest() : strip(&parent, kStripId) {
        parent.resize(200, 260);
        strip.setGeometry(10, 12, BandStrip::kRefWidth, BandStrip::kRefHeight);
        strip.SetTag(kBand);
        strip.Init(nullptr);
    }

    // Focus changes need a shown, active window.
    void Activate() {
        parent.show();
        parent.activateWindow();
        // The window system may grant activation later, through events, so they are pumped for a
        // limited number of rounds instead of waiting forever.
        for (int i = 0; i < 100 && !parent.isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(parent.isActiveWindow());
    }

    QLineEdit* Field(int i) { return strip.FieldEdit(i); }
    QString Text(int i) { return Field(i)->text(); }

    // Gives field i the focus and types `text` over its contents, as the user does.
    void TypeInto(int i, const QString& text) {
        Field(i)->setFocus(Qt::MouseFocusReason);
        Field(i)->selectAll();
        // Qt's key codes for letters are those of the capitals, so the code is raised while the
        // text keeps the case as typed. With the old contents selected, the first character
        // replaces them all.
        for (const QChar c : text) Key(Field(i), c.toUpper().unicode(), QString(c));
    }

    // The messages expected for these change numbers, in order; an empty list stands for silence.
    std::vector<Received> Sent(std::initializer_list<std::intptr_t> changes) {
        std::vector<Received> sent;
        for (const std::intptr_t change : changes) sent.push_back({kStripId, kBand, change});
        return sent;
    }

    // Must stay declared before `strip`: members are destroyed in reverse order, so the strip goes
    // first and leaves its parent's child list. The other way round the parent would delete a
    // child that is a member of the fixture.
    Recorder parent;
    BandStrip strip;
};

TEST_F(BandStripTest, InitCreatesThePresetFieldsAtTheirPlaces) {
    const std::uint32_t ids[] = {1124, 1125, 1126};
    const QRect places[] = {QRect(4, 18, 38, 13), QRect(4, 39, 38, 13), QRect(4, 60, 38, 13)};
    // The preset 1000 lies between the neighbouring table entries 990 and 1019 and is shown as it
    // is; typing 1000 and committing it gives 1019.
    const char* presets[] = {"0.0", "1000", "0.40"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Field(i), nullptr);
        EXPECT_EQ(ControlId(Field(i)), ids[i]);
        EXPECT_EQ(Field(i)->geometry(), places[i]);
        EXPECT_EQ(Text(i), QString::fromUtf8(presets[i]));
        EXPECT_EQ(strip.FieldText(i), Text(i));
    }
    EXPECT_EQ(Field(0)->font().pixelSize(), 13);
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(BandStripTest, LayoutScalesWithTheClientSize) {
    parent.show();  // a hidden widget learns of its new size only when shown
    strip.resize(2 * BandStrip::kRefWidth, 2 * BandStrip::kRefHeight);
    EXPECT_EQ(Field(1)->geometry(), QRect(8, 78, 76, 26));
    EXPECT_EQ(Field(0)->font().pixelSize(), 26);
    EXPECT_EQ(strip.TypeLetterArea(1), QRect(0, 266, 22, 28));
    EXPECT_EQ(strip.ThumbSize().width(), 28);
    // the thumb of 0 dB is now on row 244 and can be dragged from there to the top
    test::Press(&strip, QPoint(2 * kLineX, 244));
    // Row 200 is row 100 of the reference size: the slider now runs from 374 to 180, and (374 -
    // 200) * 36 / 194 - 24 = 8.29, which is cut to 8.2.
    test::Move(&strip, QPoint(2 * kLineX, 200), Qt::LeftButton);
    EXPECT_EQ(Text(0), QStringLiteral("8.2"));
    test::Move(&strip, QPoint(2 * kLineX, 245), Qt::LeftButton);  // worth -0.06
    EXPECT_EQ(Text(0), QStringLiteral("0.0"));                    // not "-0.0"
}

// Values set by the owner change the text without a message, unlike typed, stepped or dragged
// ones.
TEST_F(BandStripTest, SetFieldFormatsEachField) {
    struct Case {
        int field;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, -3.5, "-3.5"},   {0, 12, "12.0"},     {1, 20.6, "20.6"}, {1, 98.7, "98.7"},
        {1, 1234.5, "1234"}, {1, 20000, "20000"}, {2, 0.4, "0.40"},  {2, 1.4, "1.40"},
        {2, 12.7, "12.7"},   {2, 128, "128"},
    };
    for (const Case& c : cases) {
        strip.SetField(c.field, c.value);
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.text)) << c.field << " " << c.value;
        EXPECT_EQ(strip.FieldText(c.field), Text(c.field));
    }
    EXPECT_DOUBLE_EQ(strip.Gain(), 12);  // the last gain set
    EXPECT_TRUE(parent.messages.empty());
}

// Enter and the loss of focus both commit: the text is read as a number, the gain is clamped, the
// other fields take a table entry, and the result is written back to the field. Text without a
// leading number ends as 0.0 for the gain and as the lowest entry for the others.
TEST_F(BandStripTest, CommittedTextIsNormalisedAndNotifiedOnce) {
    Activate();
    enum Commit { kEnter, kFocusLoss };
    struct Case {
        int field;
        const char* typed;
        Commit commit;
        const char* shown;
    };
    // A typed "nan" must end at the lowest entry, 0.40. FindIndex gives the last entry for a NaN,
    // so a NaN passed on to it would show 128 instead.
    const Case cases[] = {
        {1, "1000", kEnter, "1019"},       // the first entry not below
        {2, "5", kEnter, "5.00"},          //
        {2, "0.1", kEnter, "0.40"},        // below the table
        {2, "300", kFocusLoss, "128"},     // above it
        {0, "-30", kEnter, "-24.0"},       // clamped
        {0, " 5.5db", kFocusLoss, "5.5"},  // blanks before, anything after
        {0, "abc", kEnter, "0.0"},         // not a number
        {1, "x", kFocusLoss, "20.0"},      //
        {2, "nan", kEnter, "0.40"},        //
        {1, "1e3", kEnter, "1019"},        // what the C library reads
    };
    for (const Case& c : cases) {
        TypeInto(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(strip.FocusedField(), c.field);
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.typed).toUpper()) << "typed in capitals";
        // Moving the focus commits the field that loses it, which can send a message of its own;
        // only the commit below may count.
        parent.messages.clear();
        if (c.commit == kEnter) {
            Key(Field(c.field), Qt::Key_Return, QStringLiteral("\r"));
        } else {
            Field((c.field + 1) % 3)->setFocus(Qt::TabFocusReason);
        }
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(parent.messages, Sent({c.field})) << c.typed;
        // The step 0 reads the committed value back: after "1000" it is 1019, the number shown and
        // not the one typed.
        EXPECT_DOUBLE_EQ(strip.GetField(c.field, 0), QString::fromUtf8(c.shown).toDouble());
        // Lets the next case begin with a fresh gain of focus, even when it types into the same
        // field.
        Field(c.field)->clearFocus();
    }
}

// Up and down step the gain, left and right step field 1, whichever field has the focus. The wheel
// steps the focused field, or the gain when the strip itself has the focus. A step against an end
// leaves the value alone but still notifies, as 12.0 with the up key shows.
TEST_F(BandStripTest, ArrowsAndWheelStepOneEntryAndStopAtTheEnds) {
    Activate();
    enum Input { kUp, kDown, kRight, kLeft, kWheelUp, kWheelDown };
    struct Case {
        int field;  // the field set to `start`
        double start;
        int focusField;  // -1: the strip itself has the focus
        Input input;
        const char* shown;
        std::intptr_t change;
    };
    const Case cases[] = {
        {0, 0, -1, kUp, "0.1", 0},          {0, 12, -1, kUp, "12.0", 0},
        {0, -24, -1, kDown, "-24.0", 0},    {1, 1019, -1, kRight, "1050", 1},
        {1, 20000, -1, kRight, "20000", 1}, {1, 20, -1, kLeft, "20.0", 1},
        {0, 0, -1, kWheelUp, "0.1", 0},     {0, 0, -1, kWheelDown, "-0.1", 0},
        {2, 128, 2, kWheelUp, "128", 2},    {2, 1.4, 2, kWheelDown, "1.30", 2},
        {1, 1019, 1, kWheelUp, "1050", 1},  {0, 3, 2, kUp, "3.1", 0},  // arrows work in any field
        {1, 1019, 2, kLeft, "990", 1},
    };
    const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left};
    for (const Case& c : cases) {
        strip.SetField(c.field, c.start);
        QWidget* target = &strip;
        if (c.focusField >= 0) {
            target = Field(c.focusField);
            target->setFocus(Qt::MouseFocusReason);
            // From position 1 a left or right key handled by the line edit would move the cursor,
            // so an unmoved cursor shows that the strip took the key.
            Field(c.focusField)->setCursorPosition(1);
        } else {
            strip.setFocus(Qt::OtherFocusReason);
        }
        // Dropped only now because the focus change above may have committed the field of the
        // previous case.
        parent.messages.clear();
        if (c.input == kWheelUp || c.input == kWheelDown) {
            // The wheel event goes to the strip even when a field has the focus; the strip has to
            // find the focused field itself.
            Wheel(&strip, c.input == kWheelUp ? 120 : -120);
        } else {
            Key(target, keys[c.input]);
        }
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.shown)) << c.start << " " << c.input;
        EXPECT_EQ(parent.messages, Sent({c.change})) << c.start << " " << c.input;
        // Checked only where the key changed another field: a field whose own text is rewritten
        // has its cursor moved by that.
        if (c.focusField >= 0 && c.focusField != c.field && c.input != kWheelUp &&
            c.input != kWheelDown) {
            EXPECT_EQ(Field(c.focusField)->cursorPosition(), 1) << "the key is consumed";
        }
    }
}

TEST_F(BandStripTest, HorizontalScrollIsNoWheelStep) {
    QWheelEvent event(QPointF(kLineX, 150), QPointF(), QPoint(), QPoint(120, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &event);
    EXPECT_EQ(Text(0), QStringLiteral("0.0"));
    EXPECT_TRUE(parent.messages.empty());
}

// Pressing on the thumb starts the drag. The press, every move and the release send one message
// each, even when the gain stays the same.
TEST_F(BandStripTest, DraggingTheThumbTruncatesToTenthsAndClamps) {
    test::Press(&strip, QPoint(kLineX, kRowOfZero));
    EXPECT_TRUE(strip.IsDragging());
    EXPECT_EQ(strip.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(parent.messages, Sent({0}));

    struct Step {
        int y;
        const char* shown;
    };
    // A row is worth (187 - y) * 36 / 97 - 24. Row 132 gives 55 * 36 / 97 - 24 = -3.59, shown as
    // -3.5, and row 123 gives -0.25, shown as -0.2. Rows off the slider are clamped to 12 and -24.
    const Step steps[] = {
        {132, "-3.5"},   // worth -3.59: toward zero, not to the nearest tenth
        {100, "8.2"},    // worth 8.29
        {123, "-0.2"},   // worth -0.25
        {90, "12.0"},    // the very top
        {40, "12.0"},    // above it
        {250, "-24.0"},  // below the bottom
    };
    for (const Step& s : steps) {
        parent.messages.clear();
        test::Move(&strip, QPoint(kLineX + 30, s.y), Qt::LeftButton);  // x does not matter
        EXPECT_EQ(Text(0), QString::fromUtf8(s.shown)) << s.y;
        EXPECT_DOUBLE_EQ(strip.Gain(), QString::fromUtf8(s.shown).toDouble()) << s.y;
        EXPECT_EQ(parent.messages, Sent({0})) << s.y;
    }
    parent.messages.clear();
    test::Release(&strip, QPoint(kLineX, 250));
    EXPECT_FALSE(strip.IsDragging());
    EXPECT_EQ(parent.messages, Sent({0}));
    test::Move(&strip, QPoint(kLineX, 100), Qt::NoButton);
    EXPECT_EQ(Text(0), QStringLiteral("-24.0"));  // no longer dragging
}

TEST_F(BandStripTest, ClicksBesideTheThumbStepTheGain) {
    struct Case {
        QPoint at;
        const char* shown;
        bool notified;
    };
    // With the gain at 0 the thumb covers rows 115 to 129, so none of these points grabs it. A
    // press on the line steps by 0.1 towards the click, however far away it is; a press off the
    // line sends nothing but still selects the strip.
    const Case cases[] = {
        {{kLineX, 100}, "0.1", true},       // above the thumb
        {{kLineX + 7, 84}, "0.1", true},    // the top end, at the line's right edge
        {{kLineX, 83}, "0.0", false},       // beyond the top end
        {{kLineX, 160}, "-0.1", true},      // below the thumb
        {{kLineX, 193}, "-0.1", true},      // the bottom end
        {{kLineX + 8, 100}, "0.0", false},  // beside the line
    };
    for (const Case& c : cases) {
        strip.SetField(0, 0);
        parent.messages.clear();
        test::Press(&strip, c.at);
        test::Release(&strip, c.at);
        EXPECT_EQ(Text(0), QString::fromUtf8(c.shown)) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(parent.messages, c.notified ? Sent({0}) : Sent({})) << c.at.y();
        EXPECT_FALSE(strip.IsDragging());
        EXPECT_TRUE(strip.IsSelected());
    }
}

TEST_F(BandStripTest, DoubleClickStepsOncePerPress) {
    // A widget gets press, release, double click, release: the second press comes only as
    // the double click.
    const QPoint at(kLineX, 100);
    test::Press(&strip, at);
    test::Release(&strip, at);
    test::SendMouse(&strip, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    test::Release(&strip, at);
    EXPECT_EQ(Text(0), QStringLiteral("0.2"));
    EXPECT_EQ(parent.messages, Sent({0, 0}));
}

TEST_F(BandStripTest, TypeLettersSetTheTypeAndNotifyOnce) {
    struct Case {
        QPoint at;
        bool typeButtons;
        int type;  // 0: no change
    };
    // At the reference size a letter's area is 11 columns by 14 rows. The points (0, 114) and (10,
    // 127) are opposite corners of the first one, so both must give type 7; row 130 falls in the
    // gap before the second, which starts at row 133.
    const Case cases[] = {
        {{5, 140}, true, 5},  {{5, 159}, true, 6}, {{0, 114}, true, 7},
        {{10, 127}, true, 7}, {{5, 130}, true, 0},  // between two letters
        {{11, 140}, true, 0},                       // right of the column
        {{5, 140}, false, 0},                       // letters switched off
    };
    for (const Case& c : cases) {
        // No letter sets type 9, so a press that wrongly took effect would show.
        strip.SetType(9);
        strip.SetTypeLetters(c.typeButtons);
        parent.messages.clear();
        test::Press(&strip, c.at);
        test::Release(&strip, c.at);
        if (c.type != 0) {
            EXPECT_EQ(strip.Type(), c.type) << c.at.y();
            EXPECT_EQ(parent.messages, Sent({3})) << c.at.y();
        } else {
            EXPECT_EQ(strip.Type(), 9) << c.at.y();
            EXPECT_TRUE(parent.messages.empty()) << c.at.y();
        }
    }
}

TEST_F(BandStripTest, HiddenOrInactiveStripIgnoresTheMouseButNotTheWheel) {
    for (const bool shown : {false, true}) {
        // One flag is off at a time: first hidden but active, then shown but inactive. Either
        // alone must block the mouse.
        strip.SetShown(shown);
        strip.SetActive(!shown);
        strip.SetField(0, 0);
        strip.SetSelected(false);
        parent.messages.clear();
        test::Press(&strip, QPoint(kLineX, kRowOfZero));
        test::Move(&strip, QPoint(kLineX, 90), Qt::LeftButton);
        test::Release(&strip, QPoint(kLineX, 90));
        test::Press(&strip, QPoint(5, 140));
        EXPECT_FALSE(strip.IsSelected());
        // 7 is the type the strip starts with. The press at (5, 140) would have set 5.
        EXPECT_EQ(strip.Type(), 7);
        EXPECT_TRUE(parent.messages.empty());
        // No field has the focus here, so the wheel steps the gain, and with a message.
        Wheel(&strip, 120);
        EXPECT_EQ(Text(0), QStringLiteral("0.1"));
        EXPECT_EQ(parent.messages, Sent({0}));
    }
}

TEST_F(BandStripTest, SelectionFollowsClicksAndTheFocus) {
    Activate();
    // Column 40 lies right of the slider line, which ends at column 29, so the click selects the
    // strip and gives it the focus without stepping the gain.
    test::Press(&strip, QPoint(40, 180));  // anywhere in the strip
    test::Release(&strip, QPoint(40, 180));
    EXPECT_TRUE(strip.hasFocus());
    EXPECT_TRUE(strip.IsSelected());
    Field(2)->setFocus(Qt::MouseFocusReason);  // a field is another window
    EXPECT_FALSE(strip.IsSelected());
}

// The face: what the pixels must show.
class BandFaceTest : public BandStripTest {
  protected:
    // Whether some pixel of `area` is like `colour`.
    bool Shows(const QRect& area, bool (*like)(const QColor&)) {
        // Built once per call. `area` is in the strip's own coordinates, and both its edges count,
        // since right() and bottom() of a QRect name the last column and row inside it.
        const QImage face = strip.Face();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (like(face.pixelColor(x, y))) return true;
            }
        }
        return false;
    }
    static bool Red(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
    static bool White(const QColor& c) {
        return c.red() > 200 && c.green() > 200 && c.blue() > 200;
    }
    // Measured against red alone, so that dimmed or blended greens count while greys do not.
    static bool Green(const QColor& c) { return c.green() > c.red() + 60; }
    static bool Light(const QColor& c) { return c.lightness() > 130; }

    const QRect numberBox{6, 0, 34, 16};
};

TEST_F(BandFaceTest, BandNumberIsRedWhileSelected) {
    EXPECT_TRUE(Shows(numberBox, White));
    EXPECT_FALSE(Shows(numberBox, Red));
    // The number changes colour as a whole: no white pixel may stay behind in its box.
    strip.SetSelected(true);
    EXPECT_TRUE(Shows(numberBox, Red));
    EXPECT_FALSE(Shows(numberBox, White));
}

TEST_F(BandFaceTest, ThumbSitsAtTheGain) {
    struct Case {
        double gain;
        int row;  // the thumb's centre row
    };
    // y(v) = 187 - (v + 24) * 97 / 36, rounded; the thumb spans 7 rows above and below it
    for (const Case& c : {Case{12, 90}, Case{0, 122}, Case{-24, 187}, Case{-3.5, 132}}) {
        strip.SetField(0, c.gain);
        const QImage face = strip.Face();
        // Column 18 is inside the thumb, which is 14 pixels wide at this size, but left of the
        // slider line at 22. For -3.5 the row is 187 - 20.5 * 97 / 36 = 131.8, so 132.
        EXPECT_TRUE(Light(face.pixelColor(18, c.row))) << c.gain;
        // Ten rows off the centre is outside the thumb's seven, so a thumb drawn some rows too
        // high or too low fails here. Rows outside the image are skipped, as pixelColor needs a
        // valid position.
        for (const int off : {-10, 10}) {
            const int y = c.row + off;
            if (y >= 0 && y < face.height()) {
                EXPECT_FALSE(Light(face.pixelColor(18, y))) << c.gain << " " << off;
            }
        }
    }
    strip.SetSelected(true);  // the selected thumb is red
    strip.SetField(0, 0);
    const QColor selected = strip.Face().pixelColor(18, kRowOfZero);
    EXPECT_GT(selected.red(), selected.green() + 60);
}

TEST_F(BandFaceTest, TheChosenTypeLetterIsLit) {
    const QRect letters[] = {QRect(2, 117, 7, 8), QRect(2, 136, 7, 8), QRect(2, 155, 7, 8)};
    struct Case {
        int type;
        int lit;
    };
    // Type 1 has no letter of its own, and the first letter is lit for it, as for type 7.
    for (const Case& c : {Case{7, 0}, Case{5, 1}, Case{6, 2}, Case{1, 0}}) {
        strip.SetType(c.type);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Shows(letters[i], Green), i == c.lit) << c.type << " letter " << i;
        }
    }
    strip.SetTypeLetters(false);
    for (const QRect& letter : letters) EXPECT_FALSE(Shows(letter, Green));
}

// An owner's change shows at the next paint: every setter of the look marks the face stale.
TEST_F(BandFaceTest, EverySetterOfTheLookMarksTheFaceStale) {
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"SetTag", [&] { strip.SetTag(7); }},
        {"SetType", [&] { strip.SetType(5); }},
        {"SetSelected", [&] { strip.SetSelected(true); }},
        {"SetTypeLetters", [&] { strip.SetTypeLetters(false); }},
        {"SetShown", [&] { strip.SetShown(false); }},
        {"SetField", [&] { strip.SetField(2, 5); }},
    };
    // The first Face() brings the image up to date, so the one build counted after the setter is
    // owed to that setter alone. Each setter passes a value that differs from the current one. The
    // changes add up: SetField runs on a strip already hidden and must mark the face stale all the
    // same.
    for (const auto& [name, set] : setters) {
        strip.Face();
        const int before = strip.FaceBuildCount();
        set();
        strip.Face();
        EXPECT_EQ(strip.FaceBuildCount(), before + 1) << name;
    }
}

TEST_F(BandFaceTest, DrawIntoCopiesTheFieldTexts) {
    // The fields cover their places on screen; a copy of the face shows their texts too.
    BackBuffer frame(QRect(0, 0, 200, 260));
    frame.Image().fill(Qt::black);
    strip.DrawInto(frame);
    // The strip's place in the parent plus the place of field 0 in the strip: DrawInto draws at
    // the strip's position in the frame.
    const QRect gainField(10 + 4, 12 + 18, 38, 13);
    // The field's corner shows its plain background; the digits are then looked for as any light
    // pixel in the box.
    EXPECT_EQ(frame.Image().pixelColor(gainField.topLeft()), QColor(67, 69, 67));
    bool text = false;
    for (int y = gainField.top(); y <= gainField.bottom(); ++y) {
        for (int x = gainField.left(); x <= gainField.right(); ++x) {
            text = text || frame.Image().pixelColor(x, y).lightness() > 160;
        }
    }
    EXPECT_TRUE(text);
}

TEST_F(BandFaceTest, HiddenStripShowsOnlyItsBackground) {
    BackBuffer background(QRect(0, 0, 200, 260));
    background.Image().fill(Qt::darkBlue);
    strip.SetBackground(&background);
    strip.SetShown(false);
    const QImage face = strip.Face();
    // One point each in the number box, on the thumb at 0 dB and in the gain field. The background
    // must show at all three, so a part still drawn while hidden is caught.
    for (const QPoint p : {QPoint(20, 8), QPoint(18, kRowOfZero), QPoint(10, 24)}) {
        EXPECT_EQ(face.pixelColor(p), QColor(Qt::darkBlue));
    }
}

TEST(BandStripValuesTest, StepFieldWalksTheTablesAndClampsTheGain) {
    BandStrip strip(nullptr, kStripId);
    struct Case {
        int field;
        int step;
        double x;
        double result;
    };
    // For the tables the value is first moved to an entry and then stepped: 10 lands on 20.0, and
    // one step up gives 20.6. The gain adds 0.1 per step and is then clamped, so 11.95 becomes
    // 12.05 and ends at 12. Field 7 does not exist, and its value comes back unchanged.
    const Case cases[] = {
        {0, 1, 11.95, 12.0},  {0, -1, -23.95, -24.0}, {0, 0, 99, 12.0},       {1, 0, 10, 20.0},
        {1, 1, 10, 20.6},     {1, -1, 20, 20.0},      {1, 0, 19022.5, 19593}, {1, 0, 99999, 20000},
        {1, 1, 19593, 20000}, {2, 0, 0.41, 0.42},     {2, 1, 128, 128},       {2, -1, 0.4, 0.4},
        {2, 0, 1e9, 128},     {7, 1, 3.5, 3.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(strip.StepField(c.field, c.step, c.x), c.result)
            << c.field << " " << c.step << " " << c.x;
    }
}

TEST(BandStripValuesTest, FindIndexTakesTheFirstEntryNotBelow) {
    const double table[] = {1, 2, 2, 3};
    EXPECT_EQ(BandStrip::FindIndex(table, 0), 0);
    EXPECT_EQ(BandStrip::FindIndex(table, 2), 1);  // the first of equal entries
    EXPECT_EQ(BandStrip::FindIndex(table, 2.5), 3);
    EXPECT_EQ(BandStrip::FindIndex(table, 9), 3);
    // An empty table still gives 0, so a caller must check the size before using the index.
    EXPECT_EQ(BandStrip::FindIndex({}, 1), 0);
    // No comparison with a NaN is true, so it ends at the last index, like a value above the whole
    // table.
    EXPECT_EQ(BandStrip::FindIndex(table, std::nan("")), 3);
    // A descending table takes the first entry not above x; above the last entry, the last.
    const double descending[] = {3, 2, 2, 2};
    EXPECT_EQ(BandStrip::FindIndex(descending, 2), 1);
    EXPECT_EQ(BandStrip::FindIndex(descending, 0.5), 3);
    // 2.5 is above the final entry 2, and that decides: index 3 comes back although entry 1 is
    // already not above 2.5.
    EXPECT_EQ(BandStrip::FindIndex(descending, 2.5), 3);
}

TEST(BandStripValuesTest, GetFieldBeforeInitReadsTheTextLastSet) {
    // Without Init there are no line edits yet, so the strip has to keep the text itself. GetField
    // reads 5 from it and steps one table entry up, to 5.3.
    BandStrip strip(nullptr, kStripId);
    strip.SetField(2, 5);
    EXPECT_EQ(strip.FieldText(2), QStringLiteral("5.00"));
    EXPECT_DOUBLE_EQ(strip.GetField(2, 1), 5.3);
}

}  // namespace
}  // namespace qv
