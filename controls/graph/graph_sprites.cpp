/*
 * Paints the graph's small pictures with QPainter into transparent images and returns them by
 * value. Each call builds its picture from scratch and keeps no state. In the sheets, a cell's
 * position encodes what it shows: the row is the point in the marker sheet, while the handle sheet
 * has direction across and look down.
 */
#include "controls/graph/graph_sprites.h"

#include <QColor>
#include <QPainter>
#include <QPolygonF>

#include "assets/skin_colours.h"
#include "platform/ui/fonts.h"

namespace qv::graph {

namespace {

// A new QImage has undefined pixels, so it must be filled before anything is painted over it.
QImage TransparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Band labels count from 1: point 2, the first band, reads "1" and point 16 reads "15".
QString MarkerLabel(int point) {
    if (point == 0) return QStringLiteral("H");
    if (point == 1) return QStringLiteral("L");
    return QString::number(point - 1);
}

// Later shapes cover earlier ones, so the label comes last. The ring has radius 10 and a pen of 2,
// so it ends at radius 11 and stays clear of the neighbouring cells.
void DrawMarker(QPainter& p, int point) {
    const QColor colour = QColor::fromRgba(point < 2 ? skin::kMarkerCrossover : skin::kMarkerBand);
    const double top = kSpriteCell * point;
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(colour, 96));
    p.drawEllipse(QRectF(4, top + 4, 16, 16));
    // Lies over the dot and fills the cell's full circle.
    p.setBrush(QColor::fromRgba(skin::kMarkerShadow));
    p.drawEllipse(QRectF(0, top, 24, 24));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(colour, 255), 2));
    p.drawEllipse(QPointF(12, top + 12), 10, 10);
    p.setPen(QPen(WithAlpha(colour, 125), 2));
    p.drawLine(QPointF(9, top + 2), QPointF(15, top + 2));
    p.drawLine(QPointF(9, top + 22), QPointF(15, top + 22));
    p.setPen(QColor::fromRgba(skin::kMarkerLabel));
    p.drawText(QRectF(0, top, kSpriteCell, kSpriteCell), Qt::AlignCenter | Qt::TextDontClip,
               MarkerLabel(point));
}

}  // namespace

QImage MakeMarkerSheet(int points) {
    QImage sheet = TransparentImage(kSpriteCell, kSpriteCell * points);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(MakeFont(QStringLiteral("Arial Bold"), 12, kFontBold));
    for (int point = 0; point < points; ++point) DrawMarker(p, point);
    return sheet;
}

// Both arrows are given in the coordinates of one cell and then moved to their place: the right
// arrow's tip at (21,12) lands at (45,12) in row 0 and (45,36) in row 1.
QImage MakeHandleSheet() {
    const QPolygonF left{{2, 12}, {11, 2}, {11, 7}, {21, 7}, {21, 16}, {11, 16}, {11, 21}, {2, 12}};
    const QPolygonF right{{2, 7}, {12, 7}, {12, 2}, {21, 12}, {12, 21}, {12, 16}, {2, 16}, {2, 7}};
    const QColor looks[] = {QColor::fromRgba(skin::kQHandle),
                            QColor::fromRgba(skin::kQHandleDragged)};
    QImage sheet = TransparentImage(4 * kSpriteCell, 4 * kSpriteCell);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        p.setBrush(looks[row]);
        p.drawPolygon(left.translated(0, row * kSpriteCell), Qt::WindingFill);
        p.drawPolygon(right.translated(kSpriteCell, row * kSpriteCell), Qt::WindingFill);
    }
    return sheet;
}

QImage MakeBypassImage() {
    QImage image = TransparentImage(512, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(MakeFont(QStringLiteral("Arial Bold"), 48, kFontBold));
    p.setPen(QColor::fromRgba(skin::kBypassText));
    // Aligned to the top left because the graph shows just the first kBypassShownWidth columns of
    // the picture.
    p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QStringLiteral("EQ PASS"));
    return image;
}

}  // namespace qv::graph
