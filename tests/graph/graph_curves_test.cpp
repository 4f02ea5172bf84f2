// The graph's own curve drawing against what a general painter draws for the same shapes: the
// stroke of a curve, the flattened rounded fill and the columns it lies in, and the translucent
// layer.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "controls/graph/curve_stroke.h"
#include "controls/graph/graph_paths.h"
#include "controls/graph/translucent_layer.h"

namespace qv::graph {
namespace {

QImage Black(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(Qt::black);
    return image;
}

// A curve as the graph has them: one point per change of a whole-pixel curve, with a peak, a
// shelf and a steep fall.
std::vector<QPointF> SampleCurve() {
    std::vector<int> curve(400);
    for (int i = 0; i < 400; ++i) {
        const double x = i / 400.0;
        curve[static_cast<std::size_t>(i)] = static_cast<int>(
            -60 * std::exp(-std::pow((x - 0.3) / 0.05, 2)) + 20 / (1 + std::exp((x - 0.6) * 30)) +
            300 / (1 + std::exp((0.93 - x) * 60)));
    }
    return CurvePoints(curve, 20, 120);
}

struct Difference {
    int inked = 0;  // pixels either image changed
    int far = 0;    // of these, the ones whose red differs by more than `tolerance`
    long sumA = 0;  // total red of each image: how much ink there is
    long sumB = 0;
};

Difference Compare(const QImage& a, const QImage& b, int tolerance) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int ra = qRed(a.pixel(x, y));
            const int rb = qRed(b.pixel(x, y));
            if (ra == 0 && rb == 0) continue;
            ++d.inked;
            d.sumA += ra;
            d.sumB += rb;
            if (std::abs(ra - rb) > tolerance) ++d.far;
        }
    }
    return d;
}

// The stroke covers what a two-pixel pen covers: the same ink, and few pixels that differ by more
// than a tenth (the pen's square ends and its bevelled corners, where the stroke is rounded).
TEST(CurveStrokeTest, MatchesATwoPixelPen) {
    const std::vector<QPointF> curve = SampleCurve();
    const QRect clip(0, 0, 440, 300);
    for (const QRgb colour : {qRgba(255, 0, 255, 255), qRgba(255, 0, 255, 200)}) {
        QImage painted = Black({440, 300});
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(colour), 2));
            p.drawPolyline(curve.data(), static_cast<int>(curve.size()));
        }
        QImage stroked = Black({440, 300});
        CurveStroke().Stroke(stroked, curve, 2.0, colour, clip);
        const Difference d = Compare(painted, stroked, 26);
        ASSERT_GT(d.inked, 800);
        EXPECT_LT(d.far, d.inked / 25) << qAlpha(colour);
        EXPECT_NEAR(static_cast<double>(d.sumB) / d.sumA, 1.0, 0.04) << qAlpha(colour);
    }
}

TEST(CurveStrokeTest, StaysInsideTheClipAndBlendsEachPixelOnce) {
    // A line that runs out and back over itself: each pixel is blended once, as by one pass.
    const std::vector<QPointF> there{{10, 20.5}, {90, 20.5}};
    const std::vector<QPointF> thereAndBack{{10, 20.5}, {90, 20.5}, {10, 20.5}};
    QImage once = Black({100, 40});
    QImage twice = Black({100, 40});
    CurveStroke stroke;
    stroke.Stroke(once, there, 2.0, qRgba(255, 255, 255, 128), once.rect());
    stroke.Stroke(twice, thereAndBack, 2.0, qRgba(255, 255, 255, 128), twice.rect());
    EXPECT_EQ(once, twice);
    EXPECT_NEAR(qRed(once.pixel(50, 20)), 128, 1);

    QImage clipped = Black({100, 40});
    stroke.Stroke(clipped, there, 2.0, qRgba(255, 255, 255, 255), QRect(30, 0, 20, 40));
    EXPECT_EQ(qRed(clipped.pixel(29, 20)), 0);
    EXPECT_EQ(qRed(clipped.pixel(30, 20)), 255);
    EXPECT_EQ(qRed(clipped.pixel(49, 20)), 255);
    EXPECT_EQ(qRed(clipped.pixel(50, 20)), 0);

    // Onto a premultiplied image the pixels stay premultiplied.
    QImage clear(100, 40, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    stroke.Stroke(clear, there, 2.0, qRgba(255, 0, 255, 200), clear.rect());
    const QRgb pixel = clear.pixel(50, 20);
    EXPECT_NEAR(qAlpha(pixel), 200, 1);
    EXPECT_NEAR(qRed(pixel), 200, 1);
    EXPECT_EQ(qGreen(pixel), 0);

    // Nothing to draw.
    QImage untouched = Black({100, 40});
    stroke.Stroke(untouched, std::vector<QPointF>{{5, 5}}, 2.0, qRgb(255, 255, 255),
                  untouched.rect());
    stroke.Stroke(untouched, there, 2.0, qRgba(255, 255, 255, 0), untouched.rect());
    EXPECT_EQ(untouched, Black({100, 40}));
}

// The flattened curve keeps to the rounded curve, and a dense curve keeps its points.
TEST(CardinalPolygonTest, FollowsTheCurveWithinItsTolerance) {
    const std::vector<QPointF> sparse{{0, 100}, {40, 100}, {60, 20}, {120, 20}, {200, 90}};
    const std::vector<QPointF> polygon = CardinalPolygon(sparse, 0.5, false, 0.25);
    EXPECT_GT(polygon.size(), sparse.size());
    EXPECT_EQ(polygon.front(), sparse.front());
    EXPECT_EQ(polygon.back(), sparse.back());
    const QPainterPath curve = CardinalPath(sparse, 0.5, false);
    for (int i = 0; i <= 400; ++i) {
        const QPointF on = curve.pointAtPercent(i / 400.0);
        double nearest = 1e9;
        for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
            const QPointF a = polygon[k];
            const QPointF d = polygon[k + 1] - a;
            const double length2 = QPointF::dotProduct(d, d);
            const double t =
                length2 > 0 ? std::clamp(QPointF::dotProduct(on - a, d) / length2, 0.0, 1.0) : 0;
            const QPointF q = a + t * d;
            nearest = std::min(nearest, std::hypot(on.x() - q.x(), on.y() - q.y()));
        }
        EXPECT_LE(nearest, 0.3) << i;
    }

    const std::vector<QPointF> dense = SampleCurve();
    EXPECT_LT(CardinalPolygon(dense, 0.5, false).size(), dense.size() * 3);
    EXPECT_EQ(CardinalPolygon(sparse, 0.0, true).size(), sparse.size() + 1);
    EXPECT_TRUE(CardinalPolygon({}, 0.5, true).empty());
}

// The columns a line reaches hold every pixel its stroke or its fill changes, and far fewer than
// its bounding box.
TEST(ColumnReachTest, HoldsEveryPixelAStrokeOrAFillChanges) {
    const std::vector<QPointF> curve = SampleCurve();
    const QRect clip(0, 0, 440, 300);
    const auto outside = [](const QImage& image, const QRegion& region) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qRed(image.pixel(x, y)) != 0 && !region.contains(QPoint(x, y))) ++count;
            }
        }
        return count;
    };
    QImage stroked = Black(clip.size());
    CurveStroke().Stroke(stroked, curve, 2.0, qRgb(255, 255, 255), clip);
    const QRegion line = ColumnReach(curve, false, CurveStroke::ReachOf(2.0), clip);
    EXPECT_EQ(outside(stroked, line), 0);
    long area = 0;
    for (const QRect& r : line) area += static_cast<long>(r.width()) * r.height();
    const QRect box = line.boundingRect();
    EXPECT_LT(area, static_cast<long>(box.width()) * box.height() / 2);

    std::vector<QPointF> shape{{20, 120}};
    shape.insert(shape.end(), curve.begin(), curve.end());
    shape.push_back({420, 120});
    const std::vector<QPointF> polygon = CardinalPolygon(shape, 0.5, true);
    QImage filled = Black(clip.size());
    {
        QPainter p(&filled);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(polygon.data(), static_cast<int>(polygon.size()), Qt::WindingFill);
    }
    EXPECT_EQ(outside(filled, ColumnReach(polygon, true, 1.0, clip)), 0);
    EXPECT_TRUE(ColumnReach({}, true, 1.0, clip).isEmpty());
}

// Drawn through the layer, a translucent fill gives the pixels a direct fill gives.
TEST(TranslucentLayerTest, GivesTheSamePixelsAsADirectDrawing) {
    const std::vector<QPointF> curve = SampleCurve();
    std::vector<QPointF> area{{20, 120}};
    area.insert(area.end(), curve.begin(), curve.end());
    area.push_back({420, 120});
    // As the graph fills its shaded area: the flattened curve, and the columns it lies in.
    const std::vector<QPointF> polygon = CardinalPolygon(area, 0.5, true);
    QPainterPath fill;
    fill.addPolygon(QPolygonF(polygon.begin(), polygon.end()));
    fill.closeSubpath();
    fill.setFillRule(Qt::WindingFill);
    const QRect clip(25, 10, 380, 250);

    QImage direct = Black({440, 300});
    direct.setPixel(200, 100, qRgb(30, 60, 90));  // something under the fill
    QImage layered = direct;
    {
        QPainter p(&direct);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(clip);
        p.fillPath(fill, QColor(255, 255, 255, 50));
    }
    TranslucentLayer layer;
    {
        QPainter p(&layered);
        p.setRenderHint(QPainter::Antialiasing);
        layer.Fill(p, fill, QColor(255, 255, 255, 50), ColumnReach(polygon, true, 1.0, clip));
    }
    const Difference d = Compare(direct, layered, 1);
    EXPECT_GT(d.inked, 1000);
    EXPECT_EQ(d.far, 0);
    // The scratch image is clear again for the next shape.
    const QImage& scratch = layer.Scratch();
    bool clear = true;
    for (int y = 0; y < scratch.height() && clear; ++y) {
        for (int x = 0; x < scratch.width() && clear; ++x) clear = scratch.pixel(x, y) == 0;
    }
    EXPECT_TRUE(clear);
}

}  // namespace
}  // namespace qv::graph
