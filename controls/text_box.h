#pragma once

#include <QRectF>
#include <QString>

class QFont;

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

}  // namespace qv
