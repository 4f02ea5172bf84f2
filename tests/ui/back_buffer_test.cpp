/*
 * Checks an off-screen image that grows to hold whatever is drawn into it. Coordinates are client
 * positions given as left, top, right, bottom, and the image starts at the origin. The tests
 * compare the address of the pixel data to tell a reused surface from a new one, and sample single
 * pixels to check placement, fill and scaling.
 */
#include "controls/back_buffer.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

QImage Solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(BackBufferTest, GrowWithAnEmptyAreaLeavesTheBufferAsItWas) {
    BackBuffer dc(QRect(0, 0, 20, 10));
    // constBits() does not detach the image, so the address stays the same for as long as the
    // pixels are not reallocated.
    const uchar* bits = dc.Image().constBits();
    // These areas have zero width, a right edge left of the left edge, and zero height.
    for (const auto& [l, t, r, b] :
         {std::array{0, 0, 0, 10}, std::array{5, 0, 4, 10}, std::array{0, 5, 20, 5}}) {
        dc.Grow(l, t, r, b);
    }
    EXPECT_EQ(dc.Image().constBits(), bits);
    EXPECT_EQ(dc.Extent().right, 20);
    EXPECT_EQ(dc.Extent().bottom, 10);
    BackBuffer empty;
    empty.Grow(3, 3, 3, 9);
    EXPECT_FALSE(empty.IsReady());
}

TEST(BackBufferTest, DrawIntoAnEmptyBufferGrowsItGreyThenCopies) {
    BackBuffer dc;
    EXPECT_FALSE(dc.IsReady());
    // The target area is 20 x 20 but the source only 10 x 10: Draw copies without scaling, so (19,
    // 29) is the last red pixel.
    dc.Draw(Solid(10, 10, Qt::red), 10, 20, 30, 40);
    ASSERT_TRUE(dc.IsReady());
    EXPECT_EQ(dc.Extent().right, 30);
    EXPECT_EQ(dc.Extent().bottom, 40);
    // the source lands at its client position, in full
    EXPECT_EQ(dc.Image().pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(dc.Image().pixelColor(19, 29), QColor(Qt::red));
    // beyond the 10 x 10 source, and outside the area, the buffer is the neutral grey
    EXPECT_EQ(dc.Image().pixelColor(25, 35), QColor(240, 240, 240));
    EXPECT_EQ(dc.Image().pixelColor(0, 0), QColor(240, 240, 240));
}

TEST(BackBufferTest, RepeatedDrawsOfTheSameAreaAllocateOnce) {
    BackBuffer dc;
    dc.Draw(Solid(50, 50, Qt::red), 0, 0, 50, 50);
    const uchar* bits = dc.Image().constBits();
    dc.Draw(Solid(50, 50, Qt::blue), 0, 0, 50, 50);
    EXPECT_EQ(dc.Image().constBits(), bits);
    EXPECT_EQ(dc.Image().pixelColor(25, 25), QColor(Qt::blue));
    dc.Draw(Solid(60, 50, Qt::green), 0, 0, 60, 50);  // wider: a new surface
    EXPECT_EQ(dc.Image().width(), 60);
}

TEST(BackBufferTest, StretchDrawScalesTheSourceRectangle) {
    QImage source = Solid(4, 2, Qt::red);
    source.setPixelColor(2, 0, Qt::blue);
    source.setPixelColor(3, 0, Qt::blue);
    source.setPixelColor(2, 1, Qt::blue);
    source.setPixelColor(3, 1, Qt::blue);
    BackBuffer dc;
    // The last four numbers bound the source, columns 2 to 4 and rows 0 to 2, so each source pixel
    // covers 20 x 5 target pixels.
    dc.StretchDraw(source, 0, 0, 40, 10, 2, 0, 4, 2);  // the blue half over 40 x 10
    EXPECT_EQ(dc.Image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(dc.Image().pixelColor(39, 9), QColor(Qt::blue));
}

TEST(BackBufferTest, LoadSkinHoldsTheMainBackground) {
    BackBuffer dc;
    ASSERT_TRUE(dc.LoadSkin());
    EXPECT_EQ(dc.Image().size(), QSize(1209, 704));
    EXPECT_EQ(dc.Extent().right, 1209);
    EXPECT_EQ(dc.Extent().bottom, 704);
}

}  // namespace
}  // namespace qv
