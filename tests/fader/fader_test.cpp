/*
 * Drives one fader through synthetic mouse, wheel, key and focus events and checks three things:
 * its value, the messages its parent records and the pixels of its composed face. Events are
 * delivered synchronously, so each effect can be checked on the next line. The fixture paints a
 * sheet of solid colours, which turns a single pixel into proof of which sprite was drawn. Input
 * notifies the parent, while the setters change the value silently, so a test can set a start
 * value without adding messages.
 */
#include "controls/fader/fader.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/skin.h"
#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

using test::Received;
using test::Recorder;

constexpr std::uint32_t kFaderId = 6434;

// Solid colours on the sprite places of the fader sheet, so a face pixel tells which sprite
// was drawn there.
const QColor kTrackLeft(0, 0, 120);
const QColor kTrackRight(0, 0, 160);
const QColor kTrackRightToggle(0, 0, 200);
const QColor kThumb(255, 0, 0);
const QColor kThumbLit(0, 255, 0);
const QColor kToggleOn(255, 255, 0);
const QColor kToggleOff(255, 0, 255);
const QColor kBackground(240, 240, 240);

// Each rectangle must sit where the fader looks for that sprite. Heights are the full 33 pixels,
// so a sprite copied at design size shows from top to bottom of the face.
QImage ColourSheet() {
    QImage sheet(340, 33, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.fillRect(QRect(0, 0, 112, 33), kTrackLeft);
    // 112 + 58 = 170 fills the design width. In toggle mode the right part is 41 wide instead, and
    // 112 + 41 = 153 is where the toggle begins.
    p.fillRect(QRect(112, 0, 58, 33), kTrackRight);
    // The shorter track end leaves the toggle's place (x 153 on) transparent.
    p.fillRect(QRect(172, 0, 41, 33), kTrackRightToggle);
    p.fillRect(QRect(235, 0, 18, 33), kThumbLit);
    p.fillRect(QRect(260, 0, 18, 33), kThumb);
    p.fillRect(QRect(286, 0, 16, 33), kToggleOn);
    p.fillRect(QRect(306, 0, 16, 33), kToggleOff);
    return sheet;
}

// Only the angle delta is filled in, the pixel delta stays null. 120 is one notch of a usual
// wheel.
QWheelEvent Wheel(int delta) {
    return QWheelEvent(QPointF(50, 20), QPointF(50, 20), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
}

// A fader at its design size (170 x 33, one skin pixel per client pixel), range 0..100, at 37.
class FaderTest : public ::testing::Test {
  protected:
    // Init comes before SetSkin because a skin set earlier is not relied on to show, as the last
    // test spells out. The tag given here is the wParam that Values expects in each message.
    FaderTest() : fader(&parent, kFaderId) {
        parent.resize(400, 200);
        fader.setGeometry(10, 20, 170, 33);
        fader.SetTag(1);
        fader.Init(nullptr);
        fader.SetSkin(ColourSheet());
        fader.SetTrackValue(37);
    }
    void SetToggleMode() { fader.SetToggleMode(true); }
    void SendKey(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&fader, &event);
    }
    void SendWheel(int delta) {
        QWheelEvent event = Wheel(delta);
        QApplication::sendEvent(&fader, &event);
    }
    // Losing focus takes the highlight away, so tests that expect the plain thumb sprite call this
    // before reading a pixel.
    void LoseFocus() {
        QFocusEvent event(QEvent::FocusOut);
        QApplication::sendEvent(&fader, &event);
    }
    QColor At(int x, int y) { return fader.Face().pixelColor(x, y); }
    // Returns the notified values in order, checking on the way that each message carries this
    // fader's id and tag. Tests that compare the values therefore check the sender too.
    std::vector<std::intptr_t> Values() const {
        std::vector<std::intptr_t> values;
        for (const Received& m : parent.messages) {
            EXPECT_EQ(m.number, kFaderId);
            EXPECT_EQ(m.wParam, 1u);
            values.push_back(m.lParam);
        }
        return values;
    }
    // y of the track's centre line, where the thumb sits
    static constexpr int kTrackY = 24;

    // The parent is declared first so that it is destroyed last. The other way round, Qt's parent
    // would try to delete its child, which is a member here and not a heap object.
    Recorder parent;
    Fader fader;
};

TEST_F(FaderTest, GeometryScalesTheSkinToTheClientSize) {
    struct Case {
        QSize size;
        bool toggle;
        double minX, maxX, trackY;
        int thumbW, thumbH;
        QRect toggleRect;
    };
    // Horizontal places scale by width / 170 and vertical ones by height / 33. Sizes in whole
    // pixels are cut, not rounded: at 85 x 20 the thumb height is 16 * 20 / 33 = 9.7, giving 9,
    // and the toggle's left edge is 76.5, giving 76. The track ends and centre line keep their
    // fractions, so maxX is 79.5.
    for (const auto& c :
         {Case{{170, 33}, false, 10, 159, 24.5, 18, 16, QRect(153, 16, 15, 15)},
          Case{{170, 33}, true, 10, 144, 24.5, 18, 16, QRect(153, 16, 15, 15)},
          Case{{340, 66}, true, 20, 288, 49, 36, 32, QRect(306, 32, 30, 30)},
          Case{{85, 20}, false, 5, 79.5, 49.0 * 20 / 66, 9, 9, QRect(76, 9, 7, 9)}}) {
        fader.SetToggleMode(c.toggle);
        fader.resize(c.size);
        fader.ThumbRect();  // hit-testing brings the geometry up to date
        const Fader::Geometry& g = fader.ScaledGeometry();
        EXPECT_DOUBLE_EQ(g.minX, c.minX) << c.size.width();
        EXPECT_DOUBLE_EQ(g.maxX, c.maxX) << c.size.width();
        EXPECT_DOUBLE_EQ(g.trackY, c.trackY) << c.size.width();
        EXPECT_EQ(g.thumbW, c.thumbW) << c.size.width();
        EXPECT_EQ(g.thumbH, c.thumbH) << c.size.width();
        EXPECT_EQ(g.toggle, c.toggleRect) << c.size.width();
    }
}

TEST_F(FaderTest, PressBesideTheThumbStepsOnceAndNotifies) {
    // At 37 the thumb spans x 56..73 and y 16..31.
    ASSERT_EQ(fader.ThumbRect(), QRect(56, 16, 18, 16));
    struct Case {
        QPoint at;
        double value;
        std::vector<std::intptr_t> notified;
    };
    for (const auto& c : {Case{{100, kTrackY}, 38, {38}}, Case{{20, kTrackY}, 36, {36}},
                          Case{{74, 32}, 38, {38}},           // the bottom edge still counts
                          Case{{100, 10}, 37, {}},            // above the thumb: nothing to do
                          Case{{165, kTrackY}, 38, {38}}}) {  // no toggle: the end steps up
        fader.SetTrackValue(37);
        parent.messages.clear();
        test::Press(&fader, c.at);
        test::Release(&fader, c.at);
        EXPECT_DOUBLE_EQ(fader.Value(), c.value) << c.at.x() << "," << c.at.y();
        // One message per step: the release after a step adds none, unlike the release that ends a
        // drag.
        EXPECT_EQ(Values(), c.notified) << c.at.x() << "," << c.at.y();
        EXPECT_TRUE(fader.IsHighlighted());
    }
}

TEST_F(FaderTest, DragNotifiesEveryMoveAndClampsAtBothEnds) {
    // The range of 7 starts from 3.5 and puts over 20 pixels between whole values, so clamping is
    // also tested where neighbouring pixels share a value.
    for (const double max : {100.0, 7.0}) {
        fader.SetRange(0.0, max);
        fader.SetTrackValue(max / 2);
        parent.messages.clear();
        const QPoint thumb = fader.ThumbRect().center();
        test::Press(&fader, thumb);
        EXPECT_TRUE(fader.IsDragging());
        // With the track running from 10 to 159, -40 and 5 lie before its start and 300 and 400
        // past its end. The height of 5 is above the thumb, which must not matter once the drag
        // has begun.
        for (const int x : {-40, 5, 84, 300, 400}) test::Move(&fader, {x, 5}, Qt::LeftButton);
        test::Release(&fader, {400, 5});
        EXPECT_FALSE(fader.IsDragging());

        const std::vector<std::intptr_t> values = Values();
        ASSERT_EQ(values.size(), 7u);  // press, five moves, release
        for (const std::intptr_t v : values) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, static_cast<std::intptr_t>(max));
        }
        EXPECT_EQ(values[1], 0);
        EXPECT_EQ(values[2], 0);
        EXPECT_EQ(values.back(), static_cast<std::intptr_t>(max));
    }
}

TEST_F(FaderTest, DragMapsThePointerBackToTheValue) {
    const QPoint thumb = fader.ThumbRect().center();
    test::Press(&fader, thumb);
    test::Move(&fader, {84, kTrackY}, Qt::LeftButton);  // 10 + 50 * 149 / 100 = 84.5
    // The way back is (84 - 10) * 100 / 149 = 49.7, which snaps to 50.
    EXPECT_DOUBLE_EQ(fader.Value(), 50);
    test::Release(&fader, {84, kTrackY});
}

TEST_F(FaderTest, ToggleInToggleMode) {
    SetToggleMode();
    // In toggle mode an offset of 500 carries the toggle state: 530 means on at 30, and a plain 30
    // means off.
    fader.SetValue(530);
    EXPECT_TRUE(fader.IsToggleOn());
    EXPECT_DOUBLE_EQ(fader.Value(), 30);
    fader.SetValue(30);
    EXPECT_FALSE(fader.IsToggleOn());
    EXPECT_DOUBLE_EQ(fader.Value(), 30);

    test::Press(&fader, {160, kTrackY});
    EXPECT_TRUE(fader.IsToggleOn());
    test::Press(&fader, {160, kTrackY});
    EXPECT_FALSE(fader.IsToggleOn());
    // Left of the toggle the track steps up; right of it nothing steps but the parent hears.
    test::Press(&fader, {150, kTrackY});
    EXPECT_DOUBLE_EQ(fader.Value(), 31);
    // The toggle covers x 153 to 167, so 169 lies beyond it.
    test::Press(&fader, {169, kTrackY});
    EXPECT_DOUBLE_EQ(fader.Value(), 31);
    // The first two messages come from the toggle presses and carry the plain value, without the
    // offset of 500. A parent therefore cannot tell the toggle's state from the message. The last
    // one reports an unchanged 31.
    EXPECT_EQ(Values(), (std::vector<std::intptr_t>{30, 30, 31, 31}));
}

TEST_F(FaderTest, WheelMakesOneStepPerMessage) {
    struct Case {
        int delta;
        double value;
    };
    // Only the sign of the delta counts: -240 is two notches and 720 is six, yet each moves the
    // value by one and sends one message.
    for (const auto& c : {Case{-240, 36}, Case{-120, 36}, Case{120, 38}, Case{720, 38}}) {
        fader.SetTrackValue(37);
        parent.messages.clear();
        SendWheel(c.delta);
        EXPECT_DOUBLE_EQ(fader.Value(), c.value) << c.delta;
        EXPECT_EQ(Values(), std::vector<std::intptr_t>{static_cast<std::intptr_t>(c.value)});
    }
}

TEST_F(FaderTest, LeftAndRightStepUpAndDownAreSwallowed) {
    struct Case {
        int key;
        double value;
        std::size_t notifications;
    };
    for (const auto& c : {Case{Qt::Key_Left, 36, 1}, Case{Qt::Key_Right, 38, 1},
                          Case{Qt::Key_Up, 37, 0}, Case{Qt::Key_Down, 37, 0}}) {
        fader.SetTrackValue(37);
        parent.messages.clear();
        SendKey(c.key);
        EXPECT_DOUBLE_EQ(fader.Value(), c.value) << c.key;
        EXPECT_EQ(parent.messages.size(), c.notifications) << c.key;
    }
}

TEST_F(FaderTest, StepsAndSnappingRespectTheFineLimit) {
    fader.SetFineLimit(1.0);
    struct SnapCase {
        double in, out;
    };
    // Below the limit values snap to tenths, above it to whole numbers with halves going up, so
    // 0.26 gives 0.3 and 2.5 gives 3. Values outside the range end at its limits: -3 gives 0 and
    // 140 gives 100.
    for (const auto& c :
         {SnapCase{0.26, 0.3}, SnapCase{0.24, 0.2}, SnapCase{0.96, 1.0}, SnapCase{2.5, 3},
          SnapCase{2.4, 2}, SnapCase{-3, 0}, SnapCase{140, 100}}) {
        EXPECT_NEAR(fader.Snap(c.in), c.out, 1e-9) << c.in;
    }
    // At exactly the limit the way up is coarse, the way down fine.
    fader.SetTrackValue(1.0);
    SendKey(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(fader.Value(), 2.0);
    fader.SetTrackValue(1.0);
    SendKey(Qt::Key_Left);
    EXPECT_NEAR(fader.Value(), 0.9, 1e-9);
    fader.SetTrackValue(0.2);
    SendWheel(120);
    EXPECT_NEAR(fader.Value(), 0.3, 1e-9);
    // The notification truncates the value toward zero.
    EXPECT_EQ(parent.messages.back().lParam, 0);
}

TEST_F(FaderTest, InactiveFaderIgnoresTheMouseButNotWheelOrKeys) {
    fader.SetActive(false);
    test::Press(&fader, fader.ThumbRect().center());
    test::Move(&fader, {150, kTrackY}, Qt::LeftButton);
    test::Press(&fader, {120, kTrackY});
    EXPECT_FALSE(fader.IsDragging());
    EXPECT_DOUBLE_EQ(fader.Value(), 37);
    EXPECT_TRUE(parent.messages.empty());

    SendWheel(120);
    SendKey(Qt::Key_Right);
    // One step from the wheel and one from the key: 37 + 1 + 1.
    EXPECT_DOUBLE_EQ(fader.Value(), 39);
    // No thumb: the track shows where it would be.
    EXPECT_EQ(At(65, kTrackY), kTrackLeft);
}

TEST_F(FaderTest, DrawsTheThumbSpriteAtTheValuesPosition) {
    struct Case {
        double value;
        int thumbX;  // round(10 + value * 1.49)
    };
    for (const auto& c : {Case{0, 10}, Case{37, 65}, Case{70, 114}, Case{100, 159}}) {
        fader.SetTrackValue(c.value);
        LoseFocus();
        // The thumb is 18 pixels wide, so 8 to the left of its centre is still inside and 10 to
        // either side is outside. At value 100 the centre is 159, which makes 169 the last column
        // of the face.
        EXPECT_EQ(At(c.thumbX, kTrackY), kThumb) << c.value;
        EXPECT_EQ(At(c.thumbX - 8, 3), kThumb) << c.value;  // full client height
        EXPECT_NE(At(c.thumbX + 10, kTrackY), kThumb) << c.value;
        if (c.thumbX >= 10) {
            EXPECT_NE(At(c.thumbX - 10, kTrackY), kThumb) << c.value;
        }
    }
    fader.SetValue(37);  // highlights
    EXPECT_EQ(At(65, kTrackY), kThumbLit);
    LoseFocus();
    EXPECT_FALSE(fader.IsHighlighted());
    EXPECT_EQ(At(65, kTrackY), kThumb);
}

TEST_F(FaderTest, DrawingClampsTheStoredValue) {
    fader.SetValue(250);
    EXPECT_DOUBLE_EQ(fader.Value(), 250);  // not clamped until drawn
    // Reading the pixel composes the face, and composing writes the clamped value back. This line
    // therefore has to come before the next check, which would otherwise still see 250.
    EXPECT_EQ(At(159, kTrackY), kThumbLit);
    EXPECT_DOUBLE_EQ(fader.Value(), 100);
}

TEST_F(FaderTest, ToggleModeDrawsTheToggleAndTheShorterTrack) {
    SetToggleMode();
    fader.SetValue(530);
    EXPECT_EQ(At(50, kTrackY), kThumbLit);  // round(10 + 30 * 1.34)
    EXPECT_EQ(At(160, 3), kToggleOn);
    // x 130 lies in the right part of the track, the one part that has a separate sprite for
    // toggle mode.
    EXPECT_EQ(At(130, kTrackY), kTrackRightToggle);
    fader.SetValue(30);
    EXPECT_EQ(At(160, 3), kToggleOff);
}

TEST_F(FaderTest, HiddenFaderShowsOnlyTheBackgroundAndIgnoresTheMouse) {
    fader.SetShown(false);
    fader.SetText(QStringLiteral("MainVOL:37"));
    // The points fall on the thumb's place, the left of the caption band, the bare track and the
    // right end where the caption's value would stand.
    for (const QPoint p : {QPoint(65, kTrackY), QPoint(5, 5), QPoint(100, 30), QPoint(165, 7)}) {
        EXPECT_EQ(At(p.x(), p.y()), kBackground);
    }
    test::Press(&fader, {100, kTrackY});
    EXPECT_TRUE(parent.messages.empty());
}

// An owner's change shows at the next paint: every setter of the look marks the face stale, and
// the face is composed once however many changes came before.
TEST_F(FaderTest, EverySetterOfTheLookMarksTheFaceStale) {
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"SetSkin", [&] { fader.SetSkin(ColourSheet()); }},
        {"SetRange", [&] { fader.SetRange(0.0, 7.0); }},
        {"SetToggleMode", [&] { fader.SetToggleMode(true); }},
        {"SetToggleOn", [&] { fader.SetToggleOn(true); }},
        {"SetHighlight", [&] { fader.SetHighlight(true); }},
        {"SetShown", [&] { fader.SetShown(false); }},
        {"SetActive", [&] { fader.SetActive(false); }},
        {"SetTextColour", [&] { fader.SetTextColour(0xFF00FFFF); }},
        {"SetFormat", [&] { fader.SetFormat(QStringLiteral("%0.0f")); }},
        {"SetTrackValue", [&] { fader.SetTrackValue(12); }},
        {"SetTextQuiet", [&] { fader.SetTextQuiet(QStringLiteral("Gain")); }},
    };
    for (const auto& [name, set] : setters) {
        // Brings the face up to date first, so the one build counted below is owed to this setter
        // alone. Changes add up through the loop: from SetShown on the fader is hidden, and later
        // setters must still cause a build.
        fader.Face();
        const int before = fader.FaceBuildCount();
        set();
        fader.Face();
        EXPECT_EQ(fader.FaceBuildCount(), before + 1) << name;
    }
    // Several changes in a row and two reads cost one build: the changes wait for the first Face,
    // and the second finds nothing stale.
    const int before = fader.FaceBuildCount();
    for (const auto& [name, set] : setters) set();
    fader.Face();
    fader.Face();
    EXPECT_EQ(fader.FaceBuildCount(), before + 1);
}

TEST_F(FaderTest, ThumbComesFromTheProgramsFaderSheet) {
    const QImage sheet = LoadSkinPng(kSkinFader);
    ASSERT_FALSE(sheet.isNull());
    fader.LoadSkin();
    fader.SetTrackValue(37);
    LoseFocus();
    for (const int dy : {-6, 0, 6}) {
        // Column 269 is 9 pixels into the thumb sprite that starts at 260, and x 65 is 9 pixels
        // into the thumb that starts at 56. At design size rows match one to one.
        EXPECT_EQ(At(65, kTrackY + dy), sheet.pixelColor(269, kTrackY + dy)) << dy;
    }
}

// Whether any pixel of the caption band in [x0, x1) is the caption colour.
// The caption is cyan, a colour no sprite of the test sheet has.
bool CaptionInk(const QImage& face, int x0, int x1) {
    for (int y = 0; y < 14; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QColor c = face.pixelColor(x, y);
            // The limits are loose because smoothed glyph edges blend cyan with what lies beneath.
            // The grey background cannot pass, as its red is 240.
            if (c.red() < 100 && c.green() > 160 && c.blue() > 160) return true;
        }
    }
    return false;
}

TEST_F(FaderTest, CaptionSplitsAtTheFirstColon) {
    fader.SetTextColour(0xFF00FFFF);
    fader.SetFormat(QStringLiteral("MainVOL:%0.0f"));
    QImage face = fader.Face();
    EXPECT_EQ(fader.Text(), QStringLiteral("MainVOL:37"));
    EXPECT_TRUE(CaptionInk(face, 1, 20));
    EXPECT_FALSE(CaptionInk(face, 100, 145));  // the gap between the two parts
    EXPECT_TRUE(CaptionInk(face, 150, 170));

    fader.SetFormat(QString());
    fader.SetText(QStringLiteral("Gain"));
    face = fader.Face();
    EXPECT_TRUE(CaptionInk(face, 1, 20));
    // Without a colon the caption stays in one piece at the left, so the right end must hold no
    // ink.
    EXPECT_FALSE(CaptionInk(face, 60, 170));
}

TEST_F(FaderTest, NothingIsDrawnBeforeTheOwnerIsReady) {
    // Configured like the fixture's fader, but Init is never called.
    Fader unready(&parent, kFaderId);
    unready.setGeometry(10, 20, 170, 33);
    unready.SetSkin(ColourSheet());
    unready.SetTrackValue(37);
    unready.SetText(QStringLiteral("Gain"));
    const QImage face = unready.Face();
    EXPECT_EQ(face.pixelColor(65, kTrackY), kBackground);
    EXPECT_EQ(face.pixelColor(5, 5), kBackground);
    // The value set before Init is kept and places the thumb at 65, while the skin is set again.
    // Nothing has highlighted this fader, so the plain sprite is expected without a loss of focus.
    unready.Init(nullptr);
    unready.SetSkin(ColourSheet());
    EXPECT_EQ(unready.Face().pixelColor(65, kTrackY), kThumb);
}

}  // namespace
}  // namespace qv
