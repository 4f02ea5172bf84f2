/*
 * Translates caption flags for Qt, measures text with them, and searches for a font in which one
 * line fits a box. The search settles the height first, then tries width by size, by stretch and
 * finally by shortening. Its tests and the returned indent share one measurement of the glyphs'
 * real extent, so what was tested matches what is drawn.
 */
#include "controls/text_box.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

// Where a line's glyphs reach, relative to the box it is centred in vertically.
struct LineInk {
    double left;   // left of the origin when negative
    double right;  // the advance, or further where a glyph overhangs
    double top;
    double bottom;
};

LineInk InkOf(const QString& text, const QFont& font, double boxHeight) {
    const QFontMetricsF metrics(font);
    // Glyphs are drawn on a whole-pixel baseline.
    const double baseline = std::round((boxHeight - metrics.height()) / 2 + metrics.ascent());
    const QRectF ink = metrics.tightBoundingRect(text);
    // Empty or blank text has no ink: it takes no width, and its height is the font's own line.
    if (ink.isEmpty()) return {0, 0, baseline - metrics.ascent(), baseline + metrics.descent()};
    // Ink from -2 to 48 with an advance of 50 gives -2 to 50, so a width of 52 and an indent of 2.
    return {std::min(0.0, ink.left()), std::max(ink.right(), metrics.horizontalAdvance(text)),
            baseline + ink.top(), baseline + ink.bottom()};
}

// The line (its font's ascent and descent, and the glyphs of `text`) within the box's height.
bool FitsHeight(const QString& text, const QFont& font, const QSizeF& box) {
    if (QFontMetricsF(font).height() > box.height()) return false;
    // A line that fits by its metrics can still have glyphs outside the box, through baseline
    // rounding or tall accents.
    const LineInk ink = InkOf(text, font, box.height());
    return ink.top >= 0 && ink.bottom <= box.height();
}

bool FitsWidth(const QString& text, const QFont& font, const QSizeF& box) {
    const LineInk ink = InkOf(text, font, box.height());
    return ink.right - ink.left <= box.width();
}

QFont Resized(QFont font, int pixels, int stretch = 100) {
    font.setPixelSize(std::max(pixels, 1));
    // The stretch is always set, so the designed font's own stretch is replaced.
    font.setStretch(stretch);
    return font;
}

FittedLine Fitted(const QString& text, const QFont& font, const QSizeF& box, bool reduced) {
    return {font, text, -InkOf(text, font, box.height()).left, reduced};
}

}  // namespace

int QtTextFlags(int textFlags) {
    int flags = Qt::TextDontClip;
    // Centre wins over right, and middle over bottom, when both flags are set.
    if (textFlags & kTextCentre) {
        flags |= Qt::AlignHCenter;
    } else if (textFlags & kTextRight) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (textFlags & kTextMiddle) {
        flags |= Qt::AlignVCenter;
    } else if (textFlags & kTextBottom) {
        flags |= Qt::AlignBottom;
    } else {
        flags |= Qt::AlignTop;
    }
    flags |= (textFlags & kTextSingleLine) ? Qt::TextSingleLine : Qt::TextWordWrap;
    return flags;
}

QSizeF MeasureText(const QString& text, const QFont& font, const QRectF& box, int textFlags) {
    return QFontMetricsF(font).boundingRect(box, QtTextFlags(textFlags), text).size();
}

FittedLine FitLine(const QString& text, const QFont& designed, const QSizeF& box) {
    // pixelSize() is -1 for a font set in points; the point number then serves as the starting
    // pixel size.
    int pixels = designed.pixelSize() > 0 ? designed.pixelSize()
                                          : static_cast<int>(std::lround(designed.pointSizeF()));
    while (pixels > 1 && !FitsHeight(text, Resized(designed, pixels), box)) --pixels;
    // A size lowered only for the height does not count as reduced.
    if (FitsWidth(text, Resized(designed, pixels), box)) {
        return Fitted(text, Resized(designed, pixels), box, false);
    }
    // Integer division: from 14 pixels the floor is 11, so 13, 12 and 11 are tried.
    const int smallest = std::max(1, pixels * 4 / 5);
    for (int p = pixels - 1; p >= smallest; --p) {
        if (FitsWidth(text, Resized(designed, p), box)) {
            return Fitted(text, Resized(designed, p), box, true);
        }
    }
    constexpr std::array<int, 3> kStretches{87, 75, 62};
    for (const int stretch : kStretches) {
        const QFont condensed = Resized(designed, smallest, stretch);
        if (FitsWidth(text, condensed, box)) return Fitted(text, condensed, box, true);
    }
    const QFont narrowest = Resized(designed, smallest, kStretches.back());
    const QString shortened =
        QFontMetricsF(narrowest).elidedText(text, Qt::ElideRight, box.width());
    // The indent is measured anew, for the shortened text.
    return Fitted(shortened, narrowest, box, true);
}

}  // namespace qv
