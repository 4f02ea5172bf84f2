/*
 * Drives a skinned button with synthetic mouse events and setter calls, then checks what it posts
 * to its parent and what its composed face looks like. The parent is a Recorder that stores each
 * message it receives; messages are posted, so a test must call Flush before it looks at them.
 * Faces are judged by single pixels: strips of plain colours show which frame was drawn, and a
 * marked background pixel shows where the background was taken from.
 */
#include "controls/skin_button.h"

#include <gtest/gtest.h>

#include "controls/text_box.h"
#include "platform/ui/skin.h"
#include "tests/ui/ui_test_support.h"

namespace qv {
namespace {

using test::Flush;
using test::Received;
using test::Recorder;

constexpr std::uint32_t kTabId = 5134;

// A strip of `frames` solid frames: red, green, blue, yellow, ...
QImage Strip(int frames, int frameW, int h) {
    // The frame index picks the colour, so one pixel of the face tells the frame: 0 red, 1 green,
    // 2 blue, 3 yellow. A fifth frame would be red again.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QImage image(frames * frameW, h, QImage::Format_ARGB32_Premultiplied);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < frameW; ++x) image.setPixelColor(f * frameW + x, y, colours[f % 4]);
        }
    }
    return image;
}

class SkinButtonTest : public ::testing::Test {
  protected:
    // The button takes its parent's address, so parent has to remain the first of the two members.
    // The tag 3 set below is what the tests expect back as both wParam and lParam.
    SkinButtonTest() : button(&parent, kTabId) {
        parent.resize(400, 200);
        button.setGeometry(10, 20, 75, 30);
        button.SetTag(3);
    }
    QColor Centre() { return button.Face().pixelColor(37, 15); }

    Recorder parent;
    SkinButton button;
};

TEST_F(SkinButtonTest, FrameCountComesFromImageAndClientWidth) {
    struct Case {
        int clientWidth;
        int frames;
    };
    // The image width divided by the client width gives the count: 96 / 48 = 2, 96 / 32 = 3, 96 /
    // 96 = 1. The button is resized before the skin is loaded, so the new width is in place by
    // then.
    for (const auto& c : {Case{48, 2}, Case{32, 3}, Case{96, 1}}) {
        button.resize(c.clientWidth, 39);
        button.LoadSkin(nullptr, kSkinCaptionClose);  // 96 pixels wide
        EXPECT_EQ(button.FrameCount(), c.frames) << c.clientWidth;
    }
}

TEST_F(SkinButtonTest, ToggleClickPostsOnceAndSwitchesFrameAndColour) {
    button.LoadSkinImage(nullptr, Strip(2, 75, 30));
    button.SetTextStyle(15, QStringLiteral("微软雅黑"), 0xC8FAFAFA, 0xC8000000,
                        kTextCentre | kTextMiddle | kTextSingleLine);
    button.SetToggle(1);
    EXPECT_EQ(Centre(), QColor(Qt::red));
    // Without this delivery the check for an empty list would pass even if SetToggle had posted
    // something.
    Flush();
    EXPECT_TRUE(parent.messages.empty());

    test::Press(&button, QPoint(30, 15));
    test::Release(&button, QPoint(30, 15));
    Flush();
    EXPECT_EQ(parent.messages, (std::vector<Received>{{kTabId, 3, 3}}));
    // The toggle state counts from 1 and the frame from 0, so state 2 shows frame 1, the green
    // one, and takes the second text colour.
    EXPECT_EQ(button.ToggleState(), 2);
    EXPECT_EQ(button.Frame(), 1);
    EXPECT_EQ(button.TextColour(), 0xC8000000u);
    EXPECT_EQ(Centre(), QColor(Qt::green));

    test::Press(&button, QPoint(30, 15));
    test::Release(&button, QPoint(30, 15));
    EXPECT_EQ(button.ToggleState(), 1);
    EXPECT_EQ(button.TextColour(), 0xC8FAFAFAu);
    EXPECT_EQ(Centre(), QColor(Qt::red));
}

TEST_F(SkinButtonTest, PressInsideReleaseOutsideStillPosts) {
    button.LoadSkinImage(nullptr, Strip(2, 75, 30));
    test::Press(&button, QPoint(30, 15));
    // The point is far outside the 75 x 30 button and the left button stays down, as in a drag.
    // The press alone decides that the release posts; the hover ends all the same.
    test::Move(&button, QPoint(300, 150), Qt::LeftButton);
    test::Release(&button, QPoint(300, 150));
    Flush();
    EXPECT_EQ(parent.messages, (std::vector<Received>{{kTabId, 3, 3}}));
    EXPECT_EQ(button.Frame(), 0);  // a plain button keeps its frame
    EXPECT_FALSE(button.IsHovered());
}

TEST_F(SkinButtonTest, ReleaseWithoutAPressInsidePostsNothing) {
    button.LoadSkinImage(nullptr, Strip(2, 75, 30));
    test::Press(&button, QPoint(200, 100));  // outside the hit area
    // The release is inside, but only a press inside arms the button, so nothing is posted.
    test::Release(&button, QPoint(30, 15));
    Flush();
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(SkinButtonTest, NonClickableShowsTheHandButNeverPosts) {
    button.LoadSkinImage(nullptr, Strip(2, 75, 30));
    // This stops the posting only; hover and cursor still follow the mouse.
    button.SetClickable(false);
    test::Move(&button, QPoint(30, 15));
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    test::Press(&button, QPoint(30, 15));
    test::Release(&button, QPoint(30, 15));
    Flush();
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(SkinButtonTest, HoverDrawsTheHoverFrameAndLeavingRestoresTheArrow) {
    button.LoadSkinImage(nullptr, Strip(4, 75, 30));
    ASSERT_EQ(button.FrameCount(), 4);
    test::Move(&button, QPoint(30, 15));
    EXPECT_EQ(Centre(), QColor(Qt::blue));  // frame 2 over frame 0
    test::Move(&button, QPoint(0, 15));     // the outermost pixel counts as outside
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Centre(), QColor(Qt::red));
}

TEST_F(SkinButtonTest, HoverSetByTheOwnerLastsUntilTheMouseLeaves) {
    button.LoadSkinImage(nullptr, Strip(4, 75, 30));
    // The owner can set the hover without any mouse event. A later move inside keeps it, and a
    // move to the edge clears it as usual.
    button.SetHover(true);
    EXPECT_EQ(Centre(), QColor(Qt::blue));
    test::Move(&button, QPoint(30, 15));  // still over it
    EXPECT_TRUE(button.IsHovered());
    test::Move(&button, QPoint(0, 15));
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(Centre(), QColor(Qt::red));
}

TEST_F(SkinButtonTest, SetToggleOnShowsFrameOneWithoutPosting) {
    button.LoadSkin(nullptr, kSkinTab);
    button.SetToggle(2);
    Flush();
    EXPECT_TRUE(parent.messages.empty());
    EXPECT_EQ(button.Frame(), 1);
    const QColor on = Centre();
    // The skin is a real image, so the colours are compared with a margin instead of exact values.
    EXPECT_GT(on.green(), on.red() + 60);  // the tab's "on" frame is green
    button.SetToggle(1);
    const QColor off = Centre();
    EXPECT_LT(off.green(), 80);  // and "off" is dark
}

TEST_F(SkinButtonTest, WithoutSourceOrImageTheFaceIsNeutralGreyWithTheCaption) {
    button.SetTextStyle(14, QStringLiteral("宋体"), 0xFF000000, 0xFF000000,
                        kTextCentre | kTextMiddle | kTextSingleLine);
    // The pixel near the corner lies clear of the centred caption, so it shows the plain grey both
    // before and after the text is set.
    EXPECT_EQ(button.Face().pixelColor(2, 2), QColor(240, 240, 240));
    const QImage blank = button.Face();
    button.SetText(QStringLiteral("确定"));
    EXPECT_NE(button.Face(), blank);
    EXPECT_EQ(button.Face().pixelColor(2, 2), QColor(240, 240, 240));
}

TEST_F(SkinButtonTest, FaceStandsOnTheOwnersBackgroundAtItsPlace) {
    BackBuffer background(QRect(0, 0, 400, 200));
    background.Image().fill(Qt::black);
    background.Image().setPixelColor(10 + 1, 20 + 1, Qt::magenta);  // under the button's (1, 1)
    button.LoadSkin(&background, kSkinCaptionClose);  // frame 0 is transparent at its corners
    EXPECT_EQ(button.Face().pixelColor(1, 1), QColor(Qt::magenta));
    // The button's pixel (1, 1) now lies over (13, 21) of the background instead of (11, 21), so
    // the marked pixel is no longer under it.
    button.move(12, 20);  // a move captures the background again
    EXPECT_EQ(button.Face().pixelColor(1, 1), QColor(Qt::black));
}

TEST(ButtonPlacementTest, MovingTheContainingPageTakesTheBackgroundAgain) {
    // Pages move their controls only indirectly: the control's place in the root window changes
    // without a move of its own.
    QWidget root;
    root.resize(200, 200);
    QWidget page(&root);
    page.setGeometry(0, 100, 200, 100);
    SkinButton button(&page, 1);
    button.setGeometry(10, 10, 48, 39);
    BackBuffer background(QRect(0, 0, 200, 200));
    background.Image().fill(Qt::black);
    // The page at y 100 and the button at 10, 10 put the face's pixel (1, 1) at (11, 111) in the
    // root. After the page moves to y 50 that pixel lies over (11, 61), which is black.
    background.Image().setPixelColor(11, 111, Qt::magenta);
    button.LoadSkin(&background, kSkinCaptionClose);
    EXPECT_EQ(button.Face().pixelColor(1, 1), QColor(Qt::magenta));
    page.move(0, 50);
    EXPECT_EQ(button.Face().pixelColor(1, 1), QColor(Qt::black));
}

TEST_F(SkinButtonTest, ManyChangesBeforeOnePaintComposeTheFaceOnce) {
    button.LoadSkinImage(nullptr, Strip(2, 75, 30));
    // This composes any face still pending, so the count taken next starts from a settled state.
    button.Face();
    const int before = button.FaceBuildCount();
    for (int i = 0; i < 20; ++i) {
        button.SetText(QString::number(i));
        button.SetToggle(i % 2 + 1);
    }
    button.Face();
    button.Face();
    // Setters only mark the face as outdated. The first Face call after the loop builds it once,
    // and the second returns it without another build.
    EXPECT_EQ(button.FaceBuildCount(), before + 1);
}

TEST_F(SkinButtonTest, DrawIntoPlacesTheFaceInTheRootWindowsFrame) {
    button.LoadSkinImage(nullptr, Strip(2, 75, 30));
    BackBuffer frame(QRect(0, 0, 400, 200));
    frame.Image().fill(Qt::black);
    button.DrawInto(frame);
    EXPECT_EQ(frame.Image().pixelColor(10, 20), QColor(Qt::red));
    // A 75 x 30 face at 10, 20 covers x 10 to 84 and y 20 to 49, so this is its last pixel and x
    // 85 is the first one outside.
    EXPECT_EQ(frame.Image().pixelColor(84, 49), QColor(Qt::red));
    EXPECT_EQ(frame.Image().pixelColor(85, 20), QColor(Qt::black));
}

}  // namespace
}  // namespace qv
