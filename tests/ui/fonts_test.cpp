/*
 * Checks that the family names used by the design lead to installed fonts that can draw the
 * interface texts. One test renders characters and looks at the pixels, the other asks Qt which
 * family it really chose. Both depend on the fonts of the machine they run on.
 */
#include "platform/ui/fonts.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qv {
namespace {

// A fixed size, colours and alignment make two results comparable pixel by pixel.
QImage Render(const QString& text, const QFont& font) {
    QImage image(120, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Counts pixels darker than mid grey, so faint smoothing at glyph edges is left out.
int DarkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 128;
    }
    return count;
}

// Missing glyphs are drawn as identical boxes; real glyphs of different characters differ.
TEST(FontsTest, ChineseTextRendersAsGlyphsInEveryDesignFamily) {
    for (const char* family :
         {"微软雅黑", "黑体", "宋体", "Arial", "Arial Bold", "Times New Roman"}) {
        SCOPED_TRACE(family);
        const QFont font = MakeFont(QString::fromUtf8(family), 24);
        const QImage a = Render(QStringLiteral("确"), font);
        const QImage b = Render(QStringLiteral("定"), font);
        EXPECT_GT(DarkPixels(a), 20);
        EXPECT_NE(a, b);
        EXPECT_GT(DarkPixels(Render(QStringLiteral("Ok"), font)), 10);
    }
}

// QFontInfo reports the font that was matched, whereas QFont itself would only repeat the request.
TEST(FontsTest, DesignFamiliesResolveToInstalledFonts) {
    EXPECT_EQ(QFontInfo(MakeFont(QStringLiteral("微软雅黑"), 12)).family(),
              QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(QFontInfo(MakeFont(QStringLiteral("Arial"), 12)).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(MakeFont(QStringLiteral("Times New Roman"), 12)).family(),
              QStringLiteral("Liberation Serif"));
    // The weight is part of the design name here and has to arrive as a bold flag on the plain
    // family.
    const QFont bold = MakeFont(QStringLiteral("Arial Bold"), 28);
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.pixelSize(), 28);
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("Liberation Sans"));
}

}  // namespace
}  // namespace qv
