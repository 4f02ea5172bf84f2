#include "platform/ui/skin.h"

#include <QImage>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The sizes the controls' geometry tables cut the images with.
struct Expected {
    int id;
    int width;
    int height;
};
constexpr Expected kSizes[] = {
    {132, 541, 161}, {133, 541, 161}, {134, 1209, 704}, {135, 96, 39},
    {136, 96, 39},   {137, 96, 39},   {138, 150, 30},   {140, 104, 272},
    {141, 156, 41},  {142, 160, 20},  {143, 150, 28},   {144, 340, 33},
};

TEST(SkinTest, EveryImageHasTheSizeItsControlAssumes) {
    for (const auto& e : kSizes) {
        SCOPED_TRACE(e.id);
        const QImage image = LoadSkinPng(e.id);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(e.width, e.height));
    }
    EXPECT_FALSE(LoadSkinPng(128).isNull());
    EXPECT_TRUE(LoadSkinPng(139).isNull());  // no such resource: the control draws without it
}

TEST(SkinTest, TabAndMainButtonsHaveNoAlpha) {
    for (const int id : {138, 143}) {
        EXPECT_FALSE(QImage(SkinPath(id)).hasAlphaChannel()) << id;
    }
}

int Alpha(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

bool AnyOpaque(const QImage& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (Alpha(image, x, y) == 255) return true;
        }
    }
    return false;
}

TEST(SkinTest, FaderSheetHoldsItsPiecesWhereTheFaderCutsThem) {
    const QImage sheet = LoadSkinPng(144);
    // track pieces are transparent above y 13 (the caption stands on the window there) and
    // carry the track line at y 24.5
    EXPECT_FALSE(AnyOpaque(sheet, 0, 0, 230, 13));
    EXPECT_EQ(Alpha(sheet, 60, 24), 255);
    EXPECT_EQ(Alpha(sheet, 140, 24), 255);
    EXPECT_EQ(Alpha(sheet, 190, 24), 255);
    // the toggle-mode right piece leaves the toggle's place (x 153..168) free
    EXPECT_FALSE(AnyOpaque(sheet, 172 + 153 - 112 + 1, 0, 172 + 168 - 112, 33));
    // thumbs (18 wide, 16 high around y 24.5) and toggle sprites (y 16..31)
    for (const int left : {235, 260}) {
        EXPECT_EQ(Alpha(sheet, left + 9, 24), 255) << left;
        EXPECT_EQ(Alpha(sheet, left + 9, 10), 0) << left;
    }
    for (const int left : {286, 306}) EXPECT_EQ(Alpha(sheet, left + 8, 23), 255) << left;
    EXPECT_NE(sheet.pixel(286 + 8, 23), sheet.pixel(306 + 8, 23));  // on differs from off
}

TEST(SkinTest, BandSheetHoldsPanelTypeColumnsAndThumbs) {
    const QImage sheet = LoadSkinPng(140);
    EXPECT_EQ(Alpha(sheet, 23, 100), 255);  // the 47 x 194 panel
    EXPECT_EQ(Alpha(sheet, 44, 190), 255);
    // each type column lights a different letter box: compare the box backgrounds
    const int columns[] = {48, 68, 88};
    const int letterTops[] = {0, 19, 38};
    for (int c = 0; c < 3; ++c) {
        for (int letter = 0; letter < 3; ++letter) {
            const QRgb corner = sheet.pixel(columns[c] + 1, letterTops[letter] + 2);
            const bool lit = qGreen(corner) > 120;
            EXPECT_EQ(lit, c == letter) << "column " << c << " letter " << letter;
        }
    }
    // thumbs: round, so the centre is opaque and the corner is not
    for (const int top : {210, 240}) {
        EXPECT_EQ(Alpha(sheet, 23, top + 7), 255) << top;
        EXPECT_LT(Alpha(sheet, 16, top), 255) << top;
    }
}

TEST(SkinTest, ProgressPanelsDifferOnlyInTheTrough) {
    const QImage empty = LoadSkinPng(132);
    const QImage full = LoadSkinPng(133);
    EXPECT_EQ(empty.pixel(270, 10), full.pixel(270, 10));            // panel above the trough
    EXPECT_EQ(empty.pixel(270, 120), full.pixel(270, 120));          // panel below it
    EXPECT_NE(empty.pixel(270, 62), full.pixel(270, 62));            // the trough itself
    EXPECT_GT(qBlue(full.pixel(20, 62)), qRed(full.pixel(20, 62)));  // the left end is filled
    EXPECT_GT(qBlue(full.pixel(510, 62)), qRed(full.pixel(510, 62)));
}

}  // namespace
}  // namespace qv
