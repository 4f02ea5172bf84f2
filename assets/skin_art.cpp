/*
 * Draws the program's skin images with Qt's painter and returns them in one map keyed by resource
 * number. DrawAllSkins calls one function per kind of image; each starts from a canvas made by
 * Blank and paints back to front with shared helpers such as Box, TopLight and Vertical, so later
 * shapes cover earlier ones. Most sprite positions come from skin_geometry.h, which the controls
 * also use to cut the sheets, so a drawing must stay inside its region. PaintIcon draws on a
 * painter supplied by its caller, which lets the same artwork go to bitmaps of several sizes and
 * to SVG.
 */
#include "assets/skin_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

#include "assets/skin_geometry.h"
#include "platform/ui/skin.h"

namespace qv::skin {

namespace {

// A dark studio palette: near-black panels, grey edges, three signal colours.
const QColor kInk(0x0b, 0x0d, 0x10);
const QColor kBaseTop(0x1a, 0x1d, 0x22);
const QColor kBaseBottom(0x12, 0x14, 0x18);
const QColor kPanelTop(0x2b, 0x30, 0x38);
const QColor kPanelBottom(0x1d, 0x21, 0x27);
const QColor kEdge(0x3a, 0x41, 0x4b);
const QColor kEdgeLight(0x4c, 0x55, 0x61);
const QColor kSymbol(0xae, 0xb6, 0xc2);
// Names ending in Top and Bottom are the two ends of a vertical gradient; kYellow and kBlue are
// flat colours for lines and arrows.
const QColor kGreenTop(0x5f, 0xdc, 0x8f);
const QColor kGreenBottom(0x1f, 0x9a, 0x4c);
const QColor kYellowTop(0xff, 0xd4, 0x5e);
const QColor kYellowBottom(0xe0, 0xa0, 0x10);
const QColor kYellow(0xf0, 0xb4, 0x29);
const QColor kBlueTop(0x72, 0xb8, 0xff);
const QColor kBlueBottom(0x1f, 0x6f, 0xd6);
const QColor kBlue(0x3d, 0x95, 0xff);
const QColor kRed(0xd8, 0x39, 0x3f);

// With alpha the canvas starts fully transparent, in the premultiplied format QPainter works on
// efficiently; without alpha it starts opaque.
QImage Blank(Size size, bool alpha = true) {
    QImage image(size.width, size.height,
                 alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The fill is required, because a QImage built from a size alone holds uninitialised pixels.
    image.fill(alpha ? Qt::transparent : kBaseBottom);
    return image;
}

// Right and bottom of a Region are exclusive, so width and height carry over unchanged: {12, 46,
// 516, 76} becomes 504 x 30 at 12, 46.
QRectF ToRectF(const Region& r) {
    return QRectF(r.left, r.top, r.width(), r.height());
}

// The gradient runs between the absolute top and bottom of r, so it has to be built from the
// rectangle it will fill.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A rounded box with a vertical gradient and a one-pixel edge placed on pixel centres, so the
// edge stays crisp.
void Box(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
         const QColor& edge) {
    // The pen and brush stay set after the call, so whatever is drawn next has to choose its own.
    p.setPen(QPen(edge, 1));
    p.setBrush(Vertical(r, top, bottom));
    // The inset also keeps the edge inside r: a frame from 0 to 75 gets its outline at 0.5 and
    // 74.5, and the pen covers 0 to 75 without touching the next frame.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A thin light line inside the top edge of a box: the lit bevel.
void TopLight(QPainter& p, const QRectF& r, qreal inset, int alpha) {
    p.setPen(QPen(QColor(255, 255, 255, alpha), 1));
    // The line lies on the second pixel row, because the first holds the box's edge. The inset
    // keeps its ends clear of the rounded corners.
    p.drawLine(QPointF(r.left() + inset, r.top() + 1.5), QPointF(r.right() - inset, r.top() + 1.5));
}

// Type letters as strokes in a unit box: P (peaking), H (high shelf), L (low shelf).
QPainterPath Glyph(char letter) {
    QPainterPath path;
    switch (letter) {
        case 'P':
            path.moveTo(0.25, 1);
            path.lineTo(0.25, 0);
            path.lineTo(0.55, 0);
            // The control points at 0.9 pull the bowl out to x = (0.55 + 3 * 0.9 + 3 * 0.9 + 0.55)
            // / 8 = 0.81 at its middle.
            path.cubicTo(0.9, 0, 0.9, 0.52, 0.55, 0.52);
            path.lineTo(0.25, 0.52);
            break;
        case 'H':
            path.moveTo(0.2, 0);
            path.lineTo(0.2, 1);
            path.moveTo(0.8, 0);
            path.lineTo(0.8, 1);
            path.moveTo(0.2, 0.5);
            path.lineTo(0.8, 0.5);
            break;
        default:  // 'L'
            path.moveTo(0.25, 0);
            path.lineTo(0.25, 1);
            path.lineTo(0.82, 1);
            break;
    }
    return path;
}

void DrawGlyph(QPainter& p, char letter, const QRectF& box, const QColor& colour, qreal width) {
    // The path is mapped into the box instead of scaling the painter, because a scaled painter
    // would stretch the pen too and make horizontal and vertical strokes differ in width. Points
    // are scaled first and then moved, although the calls stand the other way round.
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(t.map(Glyph(letter)));
}

// Five equaliser bars under a response curve: the program's mark.
void DrawMark(QPainter& p, const QRectF& r) {
    const qreal heights[] = {0.45, 0.75, 1.0, 0.6, 0.35};
    // Five bars and the four gaps between them make nine equal columns; the icon's 40-wide mark
    // gets bars about 4.4 wide.
    const qreal barW = r.width() / 9.0;
    for (int i = 0; i < 5; ++i) {
        // The tallest bar takes 80 % of the height, 32 of 40 in the icon, which leaves room for
        // the curve above it.
        const qreal h = r.height() * 0.8 * heights[i];
        const QRectF bar(r.left() + barW * (2 * i), r.bottom() - h, barW, h);
        p.setPen(Qt::NoPen);
        p.setBrush(
            Vertical(bar, i == 2 ? kBlueTop : kGreenTop, i == 2 ? kBlueBottom : kGreenBottom));
        p.drawRoundedRect(bar, barW / 3, barW / 3);
    }
    QPainterPath curve;
    curve.moveTo(r.left(), r.top() + r.height() * 0.55);
    // The first control point lies above r, but it only pulls the curve, which itself stays
    // inside.
    curve.cubicTo(r.left() + r.width() * 0.35, r.top() - r.height() * 0.1,
                  r.left() + r.width() * 0.6, r.top() + r.height() * 0.5, r.right(),
                  r.top() + r.height() * 0.15);
    p.setBrush(Qt::NoBrush);
    // The line grows with the mark: 40 / 18 = 2.2 in the icon and 24 / 18 = 1.3 in the top bar.
    // The floor of 1.2 applies below a width of 21.6.
    p.setPen(QPen(kYellow, std::max<qreal>(1.2, r.width() / 18), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
}

QImage Icon() {
    QImage image = Blank(kIcon);
    QPainter p(&image);
    PaintIcon(p);
    return image;
}

// Both variants draw the same panel and trough and `filled` only adds the bar, so a piece cut from
// the full image fits the empty one at the same position.
QImage Progress(bool filled) {
    QImage image = Blank(kProgress);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(0, 0, kProgress.width, kProgress.height);
    Box(p, panel, 6, kPanelTop, kBaseBottom, kEdgeLight);
    TopLight(p, panel, 6, 28);

    const QRectF trough = ToRectF(kProgressTrough);
    // Half the height as radius turns the ends into semicircles: 30 high gives 15.
    const qreal radius = trough.height() / 2;
    Box(p, trough, radius, kInk, QColor(0x16, 0x19, 0x1e), kEdge);
    if (filled) {
        // Two pixels in from the trough, the fill leaves the edge visible; its radius shrinks by
        // the same 2, from 15 to 13, to keep the curves concentric.
        const QRectF fill = trough.adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(fill, kBlueTop, kBlueBottom));
        p.drawRoundedRect(fill, radius - 2, radius - 2);
        // gloss on the upper half
        const QRectF gloss(fill.left() + 4, fill.top() + 1, fill.width() - 8,
                           fill.height() / 2 - 2);
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawRoundedRect(gloss, gloss.height() / 2, gloss.height() / 2);
    }
    return image;
}

QImage MainBackground() {
    QImage image = Blank(kMainBackground, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, kMainBackground.width, kMainBackground.height);
    p.fillRect(whole, Vertical(whole, kBaseTop, kBaseBottom));

    // top bar with a thin accent line along its top
    const QRectF bar = ToRectF(kTopBar);
    p.fillRect(bar, Vertical(bar, QColor(0x26, 0x2b, 0x32), QColor(0x1b, 0x1e, 0x23)));
    p.fillRect(QRectF(0, 0, bar.width(), 2), QColor(0x2d, 0x86, 0xff, 150));
    // The dark line is the bar's own last row, 39, and the lighter one below lies on row 40,
    // already outside the bar.
    p.fillRect(QRectF(0, bar.bottom() - 1, bar.width(), 1), kInk);
    p.fillRect(QRectF(0, bar.bottom(), bar.width(), 1), QColor(0x30, 0x36, 0x3f));
    DrawMark(p, QRectF(14, 9, 24, 22));
    // a separator before the caption buttons
    p.fillRect(QRectF(1052, 8, 1, 24), kEdge);

    // tab row: a recessed strip holding the tabs on the left and the faders on the right
    const QRectF tabs = ToRectF(kTabRow).adjusted(6, 2, -6, -2);
    Box(p, tabs, 6, QColor(0x13, 0x15, 0x19), QColor(0x18, 0x1b, 0x20), QColor(0x2b, 0x30, 0x38));
    // Each housing is 178 wide, so the first ends at 922 and the second starts 4 pixels later.
    for (const qreal left : {744.0, 926.0}) {
        const QRectF housing(left, 64, 178, 40);
        Box(p, housing, 4, QColor(0x1a, 0x1d, 0x22), QColor(0x15, 0x17, 0x1b),
            QColor(0x26, 0x2b, 0x32));
    }

    // page area: one framed panel under all three pages
    const QRectF page = ToRectF(kPageArea).adjusted(6, 0, -6, -6);
    // The panel spans 6 to 1203 across and 112 to 698 down, which leaves six pixels of window at
    // the sides and the bottom.
    Box(p, page, 6, QColor(0x1c, 0x20, 0x25), QColor(0x15, 0x18, 0x1c), QColor(0x2b, 0x30, 0x38));
    TopLight(p, page, 8, 14);
    return image;
}

// A caption button: frame 0 the bare symbol, frame 1 the symbol on a lit square.
QImage CaptionButton(const std::function<void(QPainter&, const QColor&)>& symbol, bool isClose) {
    // The symbol function works in the coordinates of a single 48 x 39 frame; the shift below
    // places it in either one.
    QImage image = Blank(kCaptionButton);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int frameW = kCaptionButton.width / 2;
    for (int frame = 0; frame < 2; ++frame) {
        // Saving and restoring confines the shift and the symbol's pen and brush to one frame.
        p.save();
        p.translate(frame * frameW, 0);
        if (frame == 1) {
            const QRectF lit(0, 0, frameW, kCaptionButton.height);
            // The close button lights up red and the others grey; darker(130) divides the
            // brightness of kRed by 1.3 for the lower end.
            p.fillRect(lit,
                       Vertical(lit, isClose ? QColor(0xe4, 0x4a, 0x50) : QColor(0x3a, 0x41, 0x4b),
                                isClose ? kRed.darker(130) : QColor(0x2a, 0x2f, 0x37)));
        }
        symbol(p, frame == 1 ? QColor(Qt::white) : kSymbol);
        p.restore();
    }
    return image;
}

// The cross is 10 x 10 pixels around 24, 19.5, the middle of a 48 x 39 frame.
void CloseSymbol(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 14.5), QPointF(29, 24.5));
    p.drawLine(QPointF(29, 14.5), QPointF(19, 24.5));
}

void MaximiseSymbol(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(19.5, 14.5, 10, 10));
    // A second line one pixel below the top edge thickens it into a title bar.
    p.drawLine(QPointF(19.5, 15.5), QPointF(29.5, 15.5));
}

void MinimiseSymbol(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 24.5), QPointF(29, 24.5));
}

// Two-frame buttons: frame 0 off (dark), frame 1 on (the given colour). Without alpha the
// corners take `behind`, the colour of the background the button sits on.
QImage TwoFrameButton(Size size, bool alpha, const QColor& behind, const QColor& onTop,
                      const QColor& onBottom) {
    QImage image = Blank(size, alpha);
    // This replaces the fill Blank gave the opaque image. With alpha, `behind` is ignored and the
    // corners stay transparent.
    if (!alpha) image.fill(behind);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The width has to be even, or the last column would stay unpainted.
    const int frameW = size.width / 2;
    for (int frame = 0; frame < 2; ++frame) {
        const QRectF r(frame * frameW, 0, frameW, size.height);
        if (frame == 0) {
            Box(p, r, 4, QColor(0x34, 0x3a, 0x43), QColor(0x22, 0x26, 0x2c), kEdgeLight);
            TopLight(p, r, 4, 30);
        } else {
            Box(p, r, 4, onTop, onBottom, onTop.lighter(120));
            TopLight(p, r, 4, 90);
        }
    }
    return image;
}

QImage ComboBox() {
    QImage image = Blank(kComboBox);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 2; ++frame) {
        // Positions are those of the first frame moved by x0, 0 or 80, so the two frames differ
        // only in the colour of the arrow.
        const qreal x0 = frame * kComboFrameWidth;
        const QRectF r(x0, 0, kComboFrameWidth, kComboBox.height);
        Box(p, r, 3, kPanelTop, kPanelBottom, kEdgeLight);
        // a light read-out well, so the dark item text stands out
        const QRectF well = ToRectF(kComboWell).translated(x0, 0);
        Box(p, well, 2, QColor(0xdc, 0xe1, 0xe7), QColor(0xb8, 0xbf, 0xc9),
            QColor(0x15, 0x18, 0x1c));
        // The arrow is centred in the part right of the well: (66 + 80) / 2 = 73, so it reaches
        // from 69 to 77.
        const qreal cx = x0 + (kComboTextRight + kComboFrameWidth) / 2.0;
        QPainterPath arrow;
        arrow.moveTo(cx - 4, 8);
        arrow.lineTo(cx + 4, 8);
        arrow.lineTo(cx, 13);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(frame == 0 ? kYellow : kBlue);
        p.drawPath(arrow);
    }
    return image;
}

QImage BandSheet() {
    QImage image = Blank(kBandSheet);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // the strip panel
    const QRectF panel = ToRectF(kBandPanel);
    Box(p, panel, 3, QColor(0x24, 0x29, 0x30), QColor(0x19, 0x1c, 0x21), QColor(0x34, 0x3b, 0x44));
    Box(p, ToRectF(kBandNumberBox), 2, QColor(0x34, 0x3a, 0x43), QColor(0x29, 0x2e, 0x35), kEdge);
    // Both gradient colours are equal, so these fields come out flat.
    for (const int top : {18, 39, 60}) {
        Box(p, QRectF(4, top, 38, 13), 1, QColor(0x43, 0x45, 0x43), QColor(0x43, 0x45, 0x43), kInk);
    }
    // slider groove and its scale (-24 .. +12 dB, a tick every 6 dB, 0 dB marked)
    const QRectF groove(kBandSliderX - 2, kBandSliderTop - 4, 4,
                        kBandSliderBottom - kBandSliderTop + 8);
    // The groove runs 4 pixels past both ends of the slider's travel, from 86 to 191.
    Box(p, groove, 2, kInk, QColor(0x14, 0x16, 0x1a), kEdge);
    for (int db = -24; db <= 12; db += 6) {
        // Maps -24 dB to y 187 and +12 dB to y 90. For 0 dB it gives 187 - 24 * 97 / 36 = 122.3,
        // which is rounded and moved to the pixel centre 122.5 when drawn.
        const qreal y = kBandSliderBottom - (db + 24) * (kBandSliderBottom - kBandSliderTop) / 36.0;
        const bool zero = db == 0;
        p.setPen(QPen(zero ? kYellow : kEdgeLight, 1));
        p.drawLine(QPointF(29, std::round(y) + 0.5), QPointF(zero ? 37 : 33, std::round(y) + 0.5));
    }

    // type-letter columns: P (peaking), H (high shelf), L (low shelf), one of them lit
    const Region columns[] = {kBandTypeColumnPeak, kBandTypeColumnHighShelf,
                              kBandTypeColumnLowShelf};
    // Letters and columns must keep the same order, because the lit letter is found by comparing
    // their indices.
    const char letters[] = {'P', 'H', 'L'};
    // Each column repeats all three letters with a different one lit, so copying a single column
    // shows one type.
    for (int column = 0; column < 3; ++column) {
        for (int i = 0; i < 3; ++i) {
            const QRectF box(columns[column].left, columns[column].top + kBandTypeLetterTops[i],
                             columns[column].width(), kBandTypeLetterHeight);
            const bool lit = i == column;
            Box(p, box, 2, lit ? kGreenTop : QColor(0x30, 0x35, 0x3d),
                lit ? kGreenBottom : QColor(0x25, 0x29, 0x2f), lit ? kGreenTop : kEdge);
            DrawGlyph(p, letters[i], box.adjusted(2.5, 3, -2.5, -3), lit ? kInk : kSymbol, 1.3);
        }
    }

    // thumbs: plain and selected
    for (const auto& [region, selected] :
         {std::pair{kBandThumb, false}, std::pair{kBandThumbSelected, true}}) {
        // The half pixel taken off each side leaves room for the outline, so the thumb fills its
        // 14 x 14 region and no more.
        const QRectF r = ToRectF(region).adjusted(0.5, 0.5, -0.5, -0.5);
        // The gradient's centre sits 2 pixels up and left of the middle, which makes the light
        // seem to come from there.
        QRadialGradient g(r.center() - QPointF(2, 2), r.width() * 0.7);
        g.setColorAt(0, selected ? QColor(0xff, 0x9a, 0x70) : QColor(0xee, 0xf1, 0xf5));
        g.setColorAt(1, selected ? kRed : QColor(0x86, 0x8f, 0x9c));
        p.setPen(QPen(kInk, 1));
        p.setBrush(g);
        p.drawEllipse(r);
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? QColor(Qt::white) : kInk);
        p.drawEllipse(r.center(), 1.5, 1.5);
    }
    return image;
}

// The whole 170-pixel track of a fader, to be cut into its left and right pieces. `end` is
// where the housing stops (shorter in toggle mode, leaving room for the toggle).
QImage FaderTrack(qreal end, qreal valueRight) {
    QImage track(kFaderFrame.width, kFaderSheet.height, QImage::Format_ARGB32_Premultiplied);
    track.fill(Qt::transparent);
    QPainter p(&track);
    p.setRenderHint(QPainter::Antialiasing);
    // The housing covers rows 14 to 32; the rows above it and the columns right of `end` stay
    // transparent.
    const QRectF housing(0, kFaderTransparentAbove + 1, end,
                         kFaderSheet.height - kFaderTransparentAbove - 1);
    Box(p, housing, 4, QColor(0x14, 0x16, 0x1a), QColor(0x1e, 0x22, 0x28),
        QColor(0x2e, 0x34, 0x3d));
    // The groove extends 4 pixels past the first and last value, 6 to 163 in normal mode, and is
    // centred on the track line.
    const QRectF groove(kFaderValueLeft - 4, kFaderTrackY - 2.5, valueRight - kFaderValueLeft + 8,
                        5);
    Box(p, groove, 2.5, QColor(0x05, 0x06, 0x08), QColor(0x10, 0x12, 0x15), kEdge);
    p.setPen(QPen(kEdgeLight, 1));
    for (int i = 0; i <= 10; ++i) {
        // Eleven marks divide the travel into tenths, from 10.5 to 159.5 in normal mode; the
        // first, middle and last are a pixel longer.
        const qreal x =
            std::round(kFaderValueLeft + i * (valueRight - kFaderValueLeft) / 10.0) + 0.5;
        p.drawLine(QPointF(x, 29), QPointF(x, i % 5 == 0 ? 32 : 31));
    }
    return track;
}

void Copy(QPainter& p, const QImage& from, int fromLeft, const Region& to) {
    p.drawImage(QPointF(to.left, to.top), from, QRectF(fromLeft, 0, to.width(), to.height()));
}

QImage FaderSheet() {
    QImage image = Blank(kFaderSheet);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Source mode makes a copied piece replace the pixels beneath it, transparency included. It is
    // switched back before the thumbs and keys, whose smooth edges and glow need blending.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage normal = FaderTrack(kFaderFrame.width, kFaderValueRight);
    // The toggle version stops at 153 - 2 = 151, clear of the button, and its values end at 144.
    const QImage toggle = FaderTrack(kFaderToggleButton.left - 2, kFaderValueRightToggle);
    Copy(p, normal, 0, kFaderTrackLeft);
    Copy(p, normal, kFaderTrackRight.left, kFaderTrackRight);
    // Only the right piece of the toggle version goes into the sheet; the left piece stored above
    // is the normal one.
    Copy(p, toggle, kFaderTrackRight.left, kFaderTrackRightToggle);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // thumbs: an 18 x 16 cap centred on the track line, plain and highlighted
    for (const auto& [region, lit] :
         {std::pair{kFaderThumb, false}, std::pair{kFaderThumbHighlighted, true}}) {
        // The cap is 16 wide, one pixel in from either side of its region, and reaches from 24.5 -
        // 8 = 16.5 to 32.5 down.
        const QRectF cap(region.left + 1, kFaderTrackY - kFaderThumbHeight / 2, region.width() - 2,
                         kFaderThumbHeight);
        Box(p, cap, 3, lit ? QColor(0xb4, 0xda, 0xff) : QColor(0xdc, 0xe1, 0xe7),
            lit ? kBlueBottom : QColor(0x7a, 0x83, 0x90), kInk);
        p.setPen(QPen(lit ? QColor(Qt::white) : kInk, 1));
        const qreal mid = region.left + region.width() / 2.0;
        p.drawLine(QPointF(mid, cap.top() + 3), QPointF(mid, cap.bottom() - 3));
    }
    // toggle button: a small key with a lamp, lit green when on
    for (const auto& [region, on] :
         {std::pair{kFaderToggleOn, true}, std::pair{kFaderToggleOff, false}}) {
        // Left and width come from the sheet, top and height from the button's place in the
        // control, so the key lies on the same rows in both.
        const QRectF key(region.left, kFaderToggleButton.top, region.width(),
                         kFaderToggleButton.height());
        Box(p, key, 3, kPanelTop, kPanelBottom, kEdgeLight);
        const QPointF centre = key.center();
        if (on) {
            QRadialGradient glow(centre, 6);
            glow.setColorAt(0, QColor(0x7d, 0xff, 0xa8));
            glow.setColorAt(0.6, kGreenBottom);
            // The last stop repeats the green with alpha 0, so the glow fades out without turning
            // dark.
            glow.setColorAt(1, QColor(0x1f, 0x9a, 0x4c, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(centre, 6, 6);
        }
        p.setPen(QPen(kInk, 1));
        p.setBrush(on ? kGreenTop : QColor(0x3a, 0x41, 0x4b));
        p.drawEllipse(centre, 3.5, 3.5);
    }
    return image;
}

}  // namespace

// All numbers are in the 64 x 64 units of kIcon and follow the painter's transform, pen widths
// included, so callers scale the painter.
void PaintIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, kIcon.width, kIcon.height);
    Box(p, r.adjusted(2, 2, -2, -2), 12, kPanelTop, kInk, kEdgeLight);
    DrawMark(p, r.adjusted(12, 12, -12, -12));
}

// skin_gen writes one file per entry, named after its key, so an image not entered here is not
// written. The keys must differ, or the later image would replace the earlier.
std::map<int, QImage> DrawAllSkins() {
    std::map<int, QImage> skins;
    skins[kSkinIcon] = Icon();
    skins[kSkinProgressEmpty] = Progress(false);
    skins[kSkinProgressFull] = Progress(true);
    skins[kSkinMainBackground] = MainBackground();
    skins[kSkinCaptionClose] = CaptionButton(CloseSymbol, true);
    skins[kSkinCaptionMaximise] = CaptionButton(MaximiseSymbol, false);
    skins[kSkinCaptionMinimise] = CaptionButton(MinimiseSymbol, false);
    // Tabs and main buttons have no alpha, so each names the colour that fills its corners.
    skins[kSkinTab] =
        TwoFrameButton(kTab, false, QColor(0x15, 0x17, 0x1b), kGreenTop, kGreenBottom);
    skins[kSkinBand] = BandSheet();
    skins[kSkinEqButton] = TwoFrameButton(kEqButton, true, {}, kYellowTop, kYellowBottom);
    skins[kSkinComboBox] = ComboBox();
    skins[kSkinMainButton] =
        TwoFrameButton(kMainButton, false, QColor(0x1a, 0x1d, 0x22), kGreenTop, kGreenBottom);
    skins[kSkinFader] = FaderSheet();
    return skins;
}

}  // namespace qv::skin
