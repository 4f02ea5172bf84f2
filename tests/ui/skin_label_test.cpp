#include "controls/skin_label.h"

#include <memory>

#include <gtest/gtest.h>

#include "controls/text_box.h"

namespace qv {
namespace {

// Columns that hold any dark (text) pixel.
std::pair<int, int> InkSpan(const QImage& image) {
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(SkinLabelTest, OverflowingTextStaysCentredOnTheLabel) {
    // The same text in a 400-pixel label and in a 40-pixel one: the narrow label must show the
    // middle 40 columns of the wide one, i.e. the text spills equally over both sides.
    const QString text = QStringLiteral("Notch Pass Notch Pass");
    auto make = [&](int width) {
        auto label = std::make_unique<SkinLabel>(nullptr);
        label->resize(width, 20);
        label->SetTextStyle(14, QStringLiteral("Arial"), 0xFF000000, kTextCentre | kTextSingleLine);
        label->SetText(text);
        return label;
    };
    const auto wide = make(400);
    const auto narrow = make(40);
    const auto [first, last] = InkSpan(wide->Face());
    ASSERT_GT(last - first, 60);  // the text is far wider than the narrow label
    EXPECT_NEAR((first + last) / 2.0, 199.5, 3.0);
    const QImage middle = wide->Face().copy(180, 0, 40, 20);
    int differing = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            differing +=
                std::abs(qGray(middle.pixel(x, y)) - qGray(narrow->Face().pixel(x, y))) > 40;
        }
    }
    EXPECT_LT(differing, 8);
    const auto [nFirst, nLast] = InkSpan(narrow->Face());
    EXPECT_LE(nFirst, 2);  // ink reaches both edges
    EXPECT_GE(nLast, 37);
}

TEST(SkinLabelTest, FillIsDrawnOnlyWithAlpha) {
    SkinLabel label(nullptr);
    label.resize(30, 10);
    label.SetFill(0x00FF0000);  // colour bytes set, alpha 0
    EXPECT_EQ(label.Face().pixelColor(15, 5), QColor(240, 240, 240));
    label.SetFill(0xFFFF0000);
    EXPECT_EQ(label.Face().pixelColor(15, 5), QColor(Qt::red));
    label.SetDecorated(false);  // background only
    EXPECT_EQ(label.Face().pixelColor(15, 5), QColor(240, 240, 240));
}

TEST(SkinLabelTest, ImageFrameIsStretchedOverTheLabel) {
    QImage strip(20, 5, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::red);
    for (int y = 0; y < 5; ++y) {
        for (int x = 10; x < 20; ++x) strip.setPixelColor(x, y, Qt::blue);
    }
    SkinLabel label(nullptr);
    label.resize(40, 20);
    label.SetImage(&strip, 10, 5);
    label.SetFrame(1);
    EXPECT_EQ(label.Face().pixelColor(20, 10), QColor(Qt::blue));
    label.SetFrame(0);
    EXPECT_EQ(label.Face().pixelColor(20, 10), QColor(Qt::red));
}

TEST(SkinLabelTest, BackgroundIsTakenAnewForEveryFace) {
    QWidget parent;
    parent.resize(100, 100);
    BackBuffer background(QRect(0, 0, 100, 100));
    background.Image().fill(Qt::green);
    SkinLabel label(&parent);
    label.setGeometry(10, 10, 20, 10);
    label.SetBackground(&background);
    EXPECT_EQ(label.Face().pixelColor(5, 5), QColor(Qt::green));
    background.Image().fill(Qt::blue);  // the owner redrew its background
    label.SetText(QStringLiteral(" "));
    EXPECT_EQ(label.Face().pixelColor(5, 5), QColor(Qt::blue));
}

}  // namespace
}  // namespace qv
