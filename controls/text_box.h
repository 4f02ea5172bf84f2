#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace qv {

// Caption flags of the skinned controls.
enum TextFlags : int {
    kTextCentre = 1 << 0,      // centred horizontally
    kTextRight = 1 << 1,       // right-aligned
    kTextMiddle = 1 << 2,      // centred vertically
    kTextBottom = 1 << 3,      // bottom-aligned
    kTextSingleLine = 1 << 5,  // no wrapping; the box is fitted to the measured text
};

// Qt text flags for drawText: alignment from the flags, word wrap unless single-line, never
// clipped to the box.
int QtTextFlags(int textFlags);

// The size `text` takes in `box` with these flags.
QSizeF MeasureText(const QString& text, const QFont& font, const QRectF& box, int textFlags);

// One line of text made to fit a box it is drawn in left-aligned and vertically centred.
struct FittedLine {
    QFont font;
    // As drawn: shortened with an ellipsis only when nothing else fits.
    QString text;
    // How far right of the box's left edge to draw, for glyphs that reach left of their origin.
    double indent = 0;
    // Made smaller, narrower or shorter than the box's height allows.
    bool reduced = false;
};

// Fits `text` into `box` (a size in pixels): the largest size up to `designed`'s whose line and
// glyphs stay within the box's height; while the line is too wide, smaller sizes down to four
// fifths of that, then narrower (condensed) widths down to 62 %, and at last the text shortened
// with an ellipsis.
FittedLine FitLine(const QString& text, const QFont& designed, const QSizeF& box);

}  // namespace qv
